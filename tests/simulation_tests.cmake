# Labels of the unit tests, read by ctest after the test programs' discovered tests: "unit" and "simulation"
# for those that run whole simulations (over a second each on the check build beside other tests), "unit"
# and "fast" for the others, so that `ctest -L fast` runs the quick unit tests alone. A unit test that grows
# into a simulation joins the list; a name no longer found is passed over.
set(_simulation_tests
  "test_bnd_flow.cross_shore_strings_let_an_alongshore_current_through_at_the_offshore_level"
  "test_bnd_flow.river_to_a_fixed_level_reaches_normal_depth"
  "test_bnd_flow.tide_gives_the_same_bits_on_one_and_four_threads"
  "test_exp_conc.cohesive_river_feeds_the_channel_and_level_cells_hold_their_value"
  "test_exp_conc.cohesive_river_on_the_north_side_same_bits_with_1_and_4_threads"
  "test_exp_conc.same_bits_with_1_and_4_threads"
  "test_exp_dam.ritter_discharge_depth_and_front"
  "test_exp_dam.stoker_plateau_shock_and_first_order_convergence"
  "test_exp_lake.stays_at_rest_bit_for_bit"
  "test_exp_lake.stays_at_rest_under_a_uniform_pressure"
  "test_exp_legacy.same_bits_with_1_and_4_threads"
  "test_exp_river.backwater_rise_upstream"
  "test_exp_river.coriolis_setup_across_the_channel"
  "test_exp_salt.closed_basin_keeps_its_salt_and_the_dry_patch_takes_none"
  "test_exp_salt.same_bits_with_1_and_4_threads"
  "test_exp_sed.a_specified_rate_enters_as_the_rate_over_the_inflow_discharge"
  "test_exp_sed.bed_change_over_row_runs_with_faces_cut_by_a_hard_bottom_gives_the_bits_of_the_routines"
  "test_exp_sed.clear_water_approaches_the_capacity_and_the_budget_closes"
  "test_exp_sed.joined_team_orders_give_the_bits_of_the_routines"
  "test_exp_sed.one_grain_size_in_joined_passes_gives_the_bits_of_the_routines"
  "test_exp_sed.same_bits_with_1_and_4_threads"
  "test_exp_sed.two_sizes_loaded_at_capacity_keep_their_bed_and_each_class_balances"
  "test_exp_seiche.period_and_amplitude"
  "test_exp_struct.mound_between_two_basins_equalises_them_moving_by_one_over_porosity"
  "test_exp_tel.thacker_bowl_period_with_a_refined_band"
  "test_exp_tel_cart.no_refinement_runs_as_the_cartesian_grid"
  "test_exp_tel_channel.sediment_budget_closes_across_a_refined_band"
  "test_exp_tel_seiche.period_and_water_across_a_refinement_band"
  "test_exp_thacker.period_level_and_shoreline"
  "test_exp_tide.harmonic_string_drives_the_standing_wave"
  "test_exp_tide.river_and_tide_give_one_flow_on_every_side_of_the_grid"
  "test_exp_tide.tide_and_river_give_the_same_bits_with_1_and_4_threads"
  "test_flow_imp.basins_joined_by_a_weir_and_a_culvert_keep_their_water"
  "test_flow_imp.lake_at_rest_stays_at_rest_for_48_hours"
  "test_flow_imp.wind_set_up_balances_the_stress_whatever_the_friction"
  "test_flow_imp_beach.one_and_four_threads_give_the_same_bits"
  "test_flow_imp_beach.shoreline_moves_both_ways_and_keeps_the_water"
  "test_flow_imp_factors.every_thread_count_and_loop_threshold_gives_the_same_bits"
  "test_flow_imp_factors.kept_or_blocked_factors_give_the_fields_of_factors_rebuilt_at_every_solve"
  "test_flow_imp_factors.ordered_factors_follow_whole_matrix_factors_for_a_day"
  "test_flow_imp_seiche.seiche_has_the_basin_period_and_the_damping_of_backward_euler"
  "test_flow_imp_seiche.three_level_seiche_has_the_damping_of_the_second_order_backward_difference"
  "test_gaussian.hybrid_converges_at_second_order"
  "test_gaussian.moments_of_the_discrete_schemes"
  "test_gaussian.upwind_converges_at_first_order"
  "test_longshore.current_of_a_saturated_surf_zone_on_1_and_4_threads"
  "test_longshore.strings_over_whole_rows"
  "test_sed_balance.a_closed_basin_balances_at_every_datum"
  "test_sed_layers.a_closed_basin_keeps_each_class"
  "test_sed_layers.before_morphology_starts_nothing_in_the_layer_column_moves"
  "test_sed_step.a_closed_basin_keeps_its_sediment"
  "wave_backward.wall_pass_reflects_from_the_wall_column_on"
  "wave_column.solver_edge_cases"
)
get_cmake_property(_variables VARIABLES)
foreach(_v ${_variables})
  if(_v MATCHES "^test_.*_TESTS$")
    foreach(_t ${${_v}})
      list(FIND _simulation_tests "${_t}" _at)
      if(_at GREATER -1)
        set_tests_properties("${_t}" PROPERTIES LABELS "unit;simulation")
      else()
        set_tests_properties("${_t}" PROPERTIES LABELS "unit;fast")
      endif()
    endforeach()
  endif()
endforeach()

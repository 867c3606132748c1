/*
 * Holds one table of the values that cards accept, tests values against it and puts its ranges
 * into words. A lookup by card name, with a block or an item, gives a pointer to a row; the row's
 * range goes to inside, which accepts, moves or refuses a value, and the row itself goes to the
 * text writers. Test and wording read the same row, so a changed bound alters both together.
 * Nothing here reports an error: a refusal or a null pointer is left for the caller to act on.
 */
#include "input/card_bounds.h"

#include <charconv>
#include <cmath>

namespace zefrin {

namespace {

// Values a grid can hold: elevations and levels on its datum, coordinates of its projection, angles.
constexpr double elevation_bound = 10000.0;  // m
// Culvert lengths, on the card and in the block, are allowed 100 times this, 1,000,000 m, while
// openings, widths and rock diameters take it as it stands. Rows that write 10000 as a literal,
// such as STRUCT_CUL_DIA, do not follow a change made here.
constexpr double size_bound = 10000.0;       // m: a structure's opening, the longest culvert
// Used with both signs for grid origins, save points and the top and left of a wind grid, and as
// the upper limit alone for that grid's spacings.
constexpr double coordinate_bound = 1.0e8;   // a coordinate of any projection (m, ft or degrees)

// A row is found by names together with blocks or item: with both empty it is a plain card, with
// blocks it is a word inside those blocks, with item it is one part of a card of several values.
// The same name may therefore stand in several rows, as SEDIMENT_STANDARD_DEVIATION does. Names
// are separated by single blanks. The lookups take the first row that fits, and card_items lists a
// card's items in the order written here, so the order of rows shows in the texts. Designated
// initializers must keep the order in which the fields are declared.
const std::vector<card_bound> table = {
    // Run control and time
    {.names = "DURATION_RAMP RAMP_DURATION", .what = "a ramp duration", .unit = "days", .range = at_least(0)},
    {.names = "DURATION_RUN SIMULATION_DURATION", .what = "a run duration", .unit = "hrs", .range = above(0), .also = "after the start"},
    {.names = "HYDRO_TIMESTEP", .what = "a time step", .unit = "sec", .range = at_least(1.0e-6), .also = "at most the run", .stop = "Invalid time step: "},
    {.names = "NUM_THREADS OPENMP_THREADS", .what = "a thread count", .unit = "", .range = at_least(1).raised()},
    {.names = "SPIN_UP_ITERATIONS SPINUP_ITERATIONS", .what = "an iteration count", .unit = "", .range = at_least(0).raised()},
    {.names = "STARTING_JDATE_HOUR", .what = "an hour of the day", .unit = "", .range = from_to(0, 23)},
    {.names = "ZEFRIN_VERSION", .what = "a version number", .unit = "", .range = at_least(0)},
    // Grid and projection
    {.names = "AVERAGE_LATITUDE LATITUDE_AVERAGE", .what = "a latitude", .unit = "deg", .range = from_to(-90, 90)},
    {.names = "GRID_ANGLE", .what = "a grid angle", .unit = "deg", .range = from_to(-360, 360)},
    {.names = "GRID_MODIFICATION_NUMBER", .what = "a label", .unit = "", .range = any_value()},
    {.names = "GRID_ORIGIN_X", .what = "a coordinate", .unit = "m", .range = from_to(-coordinate_bound, coordinate_bound)},
    {.names = "GRID_ORIGIN_Y", .what = "a coordinate", .unit = "m", .range = from_to(-coordinate_bound, coordinate_bound)},
    // Flow
    {.names = "DRYING_DEPTH", .what = "a drying depth", .unit = "m", .range = above(0).at_most(100)},
    {.names = "DRYING_DEPTH_ONE_CELL ONE_CELL_DRYING_DEPTH", .what = "a drying depth", .unit = "m", .range = above(0).at_most(100)},
    {.names = "DRYING_DEPTH_TWO_CELL TWO_CELL_DRYING_DEPTH", .what = "a drying depth", .unit = "m", .range = above(0).at_most(100)},
    {.names = "EDDY_VISCOSITY_BOTTOM", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "EDDY_VISCOSITY_BREAKING VISCOSITY_COEF_WAVE_BREAKING", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "EDDY_VISCOSITY_CONSTANT", .what = "an eddy viscosity", .unit = "m^2/s", .range = at_least(0)},
    {.names = "EDDY_VISCOSITY_HORIZONTAL EDDY_VISCOSITY_HORIZ", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "EDDY_VISCOSITY_MAX_LIMIT EDDY_VISCOSITY_MAX EDDY_VISCOSITY_MAXIMUM", .what = "an eddy viscosity", .unit = "m^2/s", .range = above(0)},
    {.names = "EDDY_VISCOSITY_WAVE", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "EXPLICIT_ORDER EXPLICIT_SOLUTION_ORDER", .what = "an order", .unit = "", .range = from_to(1, 2).cut()},
    {.names = "GRAVITY GRAVITATIONAL_CONSTANT", .what = "a gravitational acceleration", .unit = "m/s^2", .range = above(0)},
    {.names = "HYDRO_MAX_ITERATIONS HYDRO_MAX_ITER SOLVER_MAX_ITER", .what = "an iteration count", .unit = "", .range = at_least(0)},
    {.names = "IMPLICIT_WEIGHTING_FACTOR", .what = "a weighting factor", .unit = "", .range = from_to(0, 1).cut()},
    {.names = "MAKE_FLOW_1D", .what = "a switch number", .unit = "", .range = any_value()},
    {.names = "MIN_DEPTH MINIMUM_DEPTH MINIMUM_WATER_DEPTH", .what = "a depth", .unit = "m", .range = at_least(0).at_most(100)},
    {.names = "PRESSURE_CORRECTION_FACTOR PRES_CORR_FAC PRES_COR_FAC", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "PRESSURE_ITERATIONS PRESSURE_ITER PRES_ITER PRESS_ITER", .what = "an iteration count", .unit = "", .range = at_least(0)},
    {.names = "PRESSURE_MAX_RESIDUAL PRES_MAX_RES", .what = "a residual", .unit = "", .range = above(0)},
    {.names = "PRESSURE_MIN_RESIDUAL PRES_MIN_RES", .what = "a residual", .unit = "", .range = at_least(0)},
    {.names = "PRESSURE_RELAXATION PRESSURE_RELAX PRES_RELAX", .what = "a relaxation factor", .unit = "", .range = above(0).at_most(1)},
    {.names = "PRESSURE_TARGET_RESIDUAL PRES_TARGET_RES", .what = "a residual", .unit = "", .range = above(0)},
    {.names = "SUCCESSIVE_OVER_RELAXATION_CONSTANT SOR_CONSTANT", .what = "an over-relaxation factor", .unit = "", .range = above(0).below(2)},
    {.names = "VELOCITY_ITERATIONS VELOCITY_ITER VEL_ITER", .what = "an iteration count", .unit = "", .range = at_least(0)},
    {.names = "VELOCITY_MAX VELOCITY_MAXIMUM", .what = "a velocity", .unit = "m/s", .range = from_to(-1000, 1000)},
    {.names = "VELOCITY_MAX_RESIDUAL VEL_MAX_RES", .what = "a residual", .unit = "", .range = above(0)},
    {.names = "VELOCITY_MIN_RESIDUAL VEL_MIN_RES", .what = "a residual", .unit = "", .range = at_least(0)},
    {.names = "VELOCITY_RELAXATION VELOCITY_RELAX VEL_RELAX", .what = "a relaxation factor", .unit = "", .range = above(0).at_most(1)},
    {.names = "VELOCITY_TARGET_RESIDUAL VEL_TARGET_RES", .what = "a residual", .unit = "", .range = above(0)},
    {.names = "WATER_DENSITY", .what = "a water density", .unit = "kg/m^3", .range = from_to(900, 1300)},
    {.names = "WATER_VISCOSITY_KINEMATIC WATER_KINMATIC_VISCOSITY", .what = "a kinematic viscosity", .unit = "m^2/s", .range = above(0)},
    {.names = "WSE_MAX WATER_SURFACE_ELEVATION_MAXIMUM WATER_LEVEL_MAX WATER_LEVEL_MAXIMUM", .what = "a water level", .unit = "m", .range = from_to(-10000, 10000)},
    {.names = "WATER_TEMPERATURE", .what = "a water temperature", .unit = "C", .range = from_to(-10, 100)},
    // Boundaries
    {.names = "BOUNDARY_VELOCITY_DAMPING VELOCITY_DAMPING", .what = "a damping", .unit = "", .range = from_to(0, 100).cut()},
    // Bed friction
    {.names = "BED_FRICTION_COEF", .what = "a friction kind", .unit = "", .range = from_to(0, 4), .stop = "Invalid bottom roughness method"},
    {.names = "BOTTOM_FRICTION_COEF_CONSTANT BOTTOM_FRICTION_CONSTANT FRICTION_COEFFICIENT_CONSTANT BOTTOM_FRICTION_COEF_VALUE BOTTOM_FRICTION_VALUE FRICTION_COEFFICIENT_VALUE", .what = "a drag coefficient", .unit = "", .range = at_least(0)},
    {.names = "DUNE_ROUGHNESS_SCALE_FACTOR DUEN_ROUGHNESS_SCALING_FACTOR DUNE_ROUGH_SCALE_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "GRAIN_ROUGHNESS_SCALE_FACTOR GRAIN_ROUGHNESS_SCALING_FACTOR GRAIN_ROUGH_SCALE_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "LINEAR_BOTTOM_FRICTION_COEF_CONSTANT LINEAR_FRICTION_COEF_CONSTANT", .what = "a linear friction coefficient (m/s)", .unit = "", .range = at_least(0)},
    {.names = "MANNINGS_N_CONSTANT MANNINGS_N_VALUE", .what = "a Manning coefficient n (s/m^(1/3))", .unit = "", .range = at_least(0)},
    {.names = "ROUGHNESS_HEIGHT_CONSTANT ROUGHNESS_CONSTANT ROUGHNESS_HEIGHT_VALUE ROUGHNESS_VALUE", .what = "a roughness height", .unit = "m", .range = at_least(0)},
    {.names = "RIPPLE_ROUGHNESS_SCALE_FACTOR RIPPLE_ROUGHNESS_SCALING_FACTOR RIPPLE_ROUGH_SCALE_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "TRANSPORT_ROUGHNESS_SCALE_FACTOR TRANSPORT_ROUGHNESS_SCALING_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "WALL_FRICTION_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "WAVE_BOTTOM_FRICTION_COEFFICIENT WAVE_BOTTOM_FRICTION_COEF", .what = "a wave friction coefficient", .unit = "", .range = at_least(0)},
    // Salinity
    {.names = "SALINITY_CALC_INTERVAL", .what = "an interval", .unit = "s", .range = at_least(0)},
    {.names = "WATER_SALINITY", .what = "a salinity", .unit = "ppt", .range = from_to(0, 350)},
    {.names = "SALINITY_IC_CONSTANT SALINITY_IC", .what = "a salinity", .unit = "ppt", .range = from_to(0, 350)},
    {.names = "SALINITY_MAX_ITERATIONS SALINITY_MAX_ITER", .what = "an iteration count", .unit = "", .range = at_least(0)},
    {.names = "SALINITY_SCHMIDT_NUMBER", .what = "a Schmidt number", .unit = "", .range = above(0)},
    {.names = "SALT_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    // Temperature
    {.names = "HEAT_IC_CONSTANT HEAT_IC", .what = "a water temperature", .unit = "C", .range = from_to(-10, 100)},
    {.names = "HEAT_MAX_ITERATIONS HEAT_MAX_ITER TEMPERATURE_MAX_ITER", .what = "an iteration count", .unit = "", .range = at_least(0)},
    {.names = "HEAT_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "HEAT_SCHMIDT_NUMBER", .what = "a Schmidt number", .unit = "", .range = above(0)},
    {.names = "TEMPERATURE_CALC_INTERVAL", .what = "an interval", .unit = "s", .range = at_least(0)},
    {.names = "WATER_HEAT", .what = "a water temperature", .unit = "C", .range = from_to(-10, 100)},
    // Meteorological forcing
    {.names = "AMBIENT_ATM_PRESSURE AMBIENT_ATMOSPHERIC_PRESSURE ATMOSPHERIC_PRESSURE AMB_ATM_PRESSURE AMB_ATM_PRES", .what = "an atmospheric pressure", .unit = "mb", .range = from_to(500, 1500)},
    {.names = "ANEMOMETER_HEIGHT", .what = "a height", .unit = "m", .range = above(0).at_most(1000)},
    {.names = "ATM_PRES_SPATIAL_SMOOTHING_ITERATIONS ATM_PRES_SPATIAL_SMOOTH_ITER", .what = "a count of smoothing passes", .unit = "", .range = from_to(0, 100).cut()},
    {.names = "EVAPORATION_VALUE EVAPORATION EVAPORATION_CONSTANT", .what = "an evaporation rate", .unit = "m/hr", .range = at_least(0)},
    {.names = "RAIN_VALUE RAIN RAIN_CONSTANT PRECIPITATION_CONSTANT PRECIPITATION_VALUE", .what = "a rain rate", .unit = "m/hr", .range = at_least(0)},
    {.names = "WIND_PRESSURE_TIME_INCREMENT WIND_TIME_INCREMENT STRESS_PRESSURE_TIME_INCREMENT", .what = "a time increment", .unit = "sec", .range = at_least(0)},
    {.names = "WIND_DRAG_COEFFICIENT", .what = "a drag factor", .unit = "", .range = at_least(0)},
    {.names = "WIND_DRAG_SCALE_FACTOR", .what = "a drag factor", .unit = "", .range = at_least(0)},
    {.names = "WIND_FACTOR WIND_VELOCITY_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "WIND_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "WIND_SPATIAL_SMOOTHING_ITERATIONS WIND_SPATIAL_SMOOTH_ITER", .what = "a count of smoothing passes", .unit = "", .range = from_to(0, 100).cut()},
    // Surface roller
    {.names = "ROLLER_COURANT ROLLER_COURANT_NUMBER", .what = "a Courant number", .unit = "", .range = from_to(0.01, 1).cut()},
    {.names = "ROLLER_DISSIPATION_COEFFICIENT ROLLER_DISSIPATION_COEF", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "ROLLER_EFFICIENCY_COEFFICIENT ROLLER_EFFICIENCY_COEF", .what = "a coefficient", .unit = "", .range = from_to(0, 1)},
    {.names = "ROLLER_NORM_TOLERANCE", .what = "a tolerance", .unit = "", .range = above(0)},
    // Output
    {.names = "ELAPSED_TIME_INTERVAL", .what = "an interval", .unit = "sec", .range = at_least(0)},
    {.names = "WSE_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "VEL_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "EDDY_OUT_TIMES_LIST VISC_OUT_TIMES_LIST EDDY_VISCOSITY_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "SED_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "MORPH_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "WAVE_OUT_TIMES_LIST WAVES_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "TRANS_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "BED_OUT_TIMES_LIST BEDCOMP_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "SEDMIX_OUT_TIMES_LIST FRAC_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "WAVE_DETAILS_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    {.names = "STRESS_OUT_TIMES_LIST BED_SHEAR_STRESS_OUT_TIMES_LIST ROUGHNESS_OUT_TIMES_LIST ROUGH_OUT_TIMES_LIST ROUGHNESS_STRESS_OUT_TIMES_LIST FRICTION_OUT_TIMES_LIST FRIC_OUT_TIMES_LIST", .what = "a time list number", .unit = "", .range = from_to(0, 4)},
    // Hot start and initial condition
    {.names = "AUTO_HOT_START_INTERVAL HOT_START_INTERVAL HOT_START_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = above(0)},
    {.names = "HOT_START_TIME", .what = "a time", .unit = "hrs", .range = at_least(0)},
    {.names = "INITIAL_CONDITION_TIME", .what = "a time", .unit = "hrs", .range = at_least(0)},
    // Sediment transport
    {.names = "MIXING_LAYER_CONSTANT_THICKNESS MIXING_LAYER_THICKNESS MIXING_LAYER_THICKNESS_CONSTANT ACTIVE_LAYER_CONSTANT_THICKNESS ACTIVE_LAYER_THICKNESS_CONSTANT", .what = "a thickness", .unit = "m", .range = above(0).at_most(100)},
    {.names = "ACTIVE_LAYER_MIN_THICKNESS", .what = "a thickness", .unit = "m", .range = above(0).at_most(100)},
    {.names = "ADAPTATION_COEFFICIENT_SUSPENDED", .what = "a coefficient", .unit = "", .range = at_least(0).raised()},
    {.names = "ADAPTATION_DEPO_LENGTH_TOTAL ADAPTATION_DEPOS_LENGTH_TOTAL ADAPTATION_DEPOSITION_LENGTH_TOTAL ADAPTATION_LENGTH_TOTAL_DEPOSITION", .what = "a length", .unit = "m", .range = above(0)},
    {.names = "ADAPTATION_DEPO_LENGTH_SUSPENDED ADAPTATION_DEPOS_LENGTH_SUSPENDED", .what = "a length", .unit = "m", .range = above(0)},
    {.names = "ADAPTATION_DEPO_LENGTH_BED", .what = "a length", .unit = "m", .range = above(0)},
    {.names = "ADAPTATION_DEPTH_FACTOR_BED", .what = "a factor", .unit = "", .range = from_to(-1000, 1000)},
    {.names = "ADAPTATION_EROS_LENGTH_BED", .what = "a length", .unit = "m", .range = above(0)},
    {.names = "ADAPTATION_EROS_LENGTH_SUSPENDED", .what = "a length", .unit = "m", .range = above(0)},
    {.names = "ADAPTATION_EROS_LENGTH_TOTAL ADAPTATION_LENGTH_TOTAL_EROSION", .what = "a length", .unit = "m", .range = above(0)},
    {.names = "ADAPTATION_LENGTH_BED", .what = "a length (negative: the factor of the depth)", .unit = "m", .range = from_to(-1.0e7, 1.0e7)},
    {.names = "ADAPTATION_LENGTH_SUSPENDED", .what = "a length", .unit = "m", .range = above(0)},
    {.names = "ADAPTATION_LENGTH_TOTAL", .what = "a length (-1 or below -1.9: a method)", .unit = "m", .range = from_to(-1.0e7, 1.0e7)},
    {.names = "ADAPTATION_TIME_BED", .what = "a time", .unit = "s", .range = above(0)},
    {.names = "ADAPTATION_TIME_SUSPENDED", .what = "a time", .unit = "s", .range = above(0)},
    {.names = "ADAPTATION_TIME_TOTAL", .what = "a time", .unit = "s", .range = above(0)},
    {.names = "REPOSE_ANGLE AVALANCHE_CRITICAL_BEDSLOPE", .what = "an angle", .unit = "deg", .range = from_to(0, 90)},
    {.names = "AVALANCHE_MAXIMUM_ITERATIONS AVALANCHE_MAX_ITERATIONS AVALANCHING_MAX_ITERATIONS", .what = "an iteration count", .unit = "", .range = at_least(0)},
    {.names = "AVALANCHE_RELAX AVALANCHE_RELAX_COEF AVALANCHE_RELAX_COEFFICIENT AVALANCHE_RELAXATION_COEFFICIENT", .what = "a relaxation factor", .unit = "", .range = above(0).at_most(1)},
    {.names = "A_COEFFICIENT_WATANABE", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "BEDLOAD_DISPERSION_PARAMETER", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "BEDSLOPE_BEDLOAD_COEFFICIENT", .what = "a coefficient", .unit = "", .range = from_to(0, 4).cut()},
    {.names = "SLOPE_COEFFICIENT BEDSLOPE_COEFFICIENT BEDSLOPE_DIFFUSION_COEF BEDSLOPE_DIFFUSION_COEFFICIENT", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "BEDSLOPE_SUSPENDED_COEFFICIENT", .what = "a coefficient", .unit = "", .range = from_to(0, 0.06).cut()},
    {.names = "BED_CHANGE_MAX BED_CHANGE_MAXIMUM MAXIMUM_BED_CHANGE MAX_BED_CHANGE", .what = "a bed change", .unit = "m", .range = at_least(0).raised()},
    {.names = "MORPH_START_TIME BED_CHANGE_START_TIME", .what = "a time", .unit = "days", .range = at_least(0).raised()},
    {.names = "BED_COMPOSITION_START_TIME BED_COMP_START_TIME", .what = "a time", .unit = "days", .range = at_least(0).raised()},
    {.names = "BED_LAYERS_CONSTANT_THICKNESS BED_LAYER_CONSTANT_THICKNESS BED_LAYERS_THICKNESS_CONSTANT BED_LAYER_THICKNESS_CONSTANT", .what = "a thickness", .unit = "m", .range = at_least(0).at_most(1000)},
    {.names = "BED_LAYERS_MAX_NUMBER BED_LAYER_MAX_NUMBER", .what = "a layer count", .unit = "", .range = at_least(1).raised().at_most(1000)},
    {.names = "BED_LAYERS_MAX_THICKNESS BED_LAYER_MAX_THICKNESS", .what = "a thickness", .unit = "m", .range = above(0).at_most(1000)},
    {.names = "BED_LAYERS_MIN_THICKNESS BED_LAYER_MIN_THICKNESS INACTIVE_LAYER_MIN_THICKNESS", .what = "a thickness", .unit = "m", .range = above(0).at_most(1000)},
    {.names = "BED_LAYERS_NUMBER", .what = "a layer count", .unit = "", .range = from_to(0, 1000)},
    {.names = "BED_LOAD_SCALE_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "CONCENTRATION_CAPACITY_MAX CONCENTRATION_CAPACITY_MAX_TOTAL CAPACITY_MAX_TOTAL", .what = "a concentration", .unit = "kg/m^3", .range = at_least(0)},
    {.names = "COMP_TOLERANCE", .what = "a tolerance", .unit = "", .range = above(0)},
    {.names = "CONC_TOLERANCE", .what = "a tolerance", .unit = "", .range = above(0)},
    {.names = "CONSTANT_GRAIN_SIZE", .what = "a grain size", .unit = "mm", .range = above(0).at_most(1000)},
    {.names = "HIDING_EXPOSURE_COEFFICIENT HIDING_EXPOSURE_COEFF HIDING_EXPOSURE_COEF", .what = "a coefficient", .unit = "", .range = from_to(0, 10).cut()},
    {.names = "HIDING_EXPOSURE_MAXIMUM HIDING_EXPOSURE_CORRECTION_MAXIMUM HID_EXP_COR_MAX", .what = "a correction", .unit = "", .range = above(0)},
    {.names = "HIDING_EXPOSURE_MINIMUM HIDING_EXPOSURE_CORRECTION_MINIMUM HID_EXP_COR_MIN", .what = "a correction", .unit = "", .range = above(0)},
    {.names = "MORPH_ACCEL_FACTOR", .what = "a morphologic acceleration factor", .unit = "", .range = at_least(1).or_single(0),
     .stop = "Invalid value for morphologic acceleration factor"},
    {.names = "SED_TRAN_CALC_INTERVAL MORPH_UPDATE_INTERVAL", .what = "an interval", .unit = "s", .range = at_least(0)},
    {.names = "ONSHORE_SED_TRANS_SCALE_FACTOR OFFSHORE_SED_TRANS_SCALE_FACTOR ROLLER_SED_TRANS_SCALE_FACTOR UNDERTOW_SED_TRANS_SCALE_FACTOR WAVE_ASYM_SED_TRANS_SCALE_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "SCHMIDT_NUMBER", .what = "a Schmidt number", .unit = "", .range = above(0)},
    {.names = "SEDIMENT_CONCENTRATION_ITERATIONS SEDIMENT_TRANSPORT_ITERATIONS", .what = "an iteration count", .unit = "", .range = at_least(5).raised()},
    {.names = "SEDIMENT_CONSTANT_MIX_COEFF SEDIMENT_CONSTANT_MIX_COEFFICIENT", .what = "a mixing coefficient", .unit = "m^2/s", .range = at_least(0)},
    {.names = "SEDIMENT_COREY_SHAPE_FACTOR", .what = "a shape factor", .unit = "", .range = from_to(0.1, 1).cut(),
     .above_says = "Corey shape factor cannot be greater than 1.0\n  Setting to 1.0"},
    {.names = "SEDIMENT_DENSITY", .what = "a sediment density", .unit = "kg/m^3", .range = above(1000).at_most(20000)},
    {.names = "SEDIMENT_FALL_VELOCITY", .what = "a fall velocity", .unit = "m/s", .range = above(0).at_most(10)},
    {.names = "SEDIMENT_GRAIN_SIZE", .what = "a grain size", .unit = "mm", .range = above(0).at_most(1000)},
    {.names = "SEDIMENT_INFLOW_LOADING_FACTOR", .what = "a loading factor", .unit = "", .range = at_least(0)},
    {.names = "SEDIMENT_INFLOW_TRANSPORT_RATE", .what = "a transport rate", .unit = "kg/s", .range = at_least(0)},
    {.names = "SEDIMENT_MAX_ITERATIONS SEDIMENT_MAX_ITER", .what = "an iteration count", .unit = "", .range = at_least(5).raised()},
    {.names = "SEDIMENT_POROSITY", .what = "a porosity", .unit = "", .range = at_least(0).below(1)},
    {.names = "SEDIMENT_SIZE_CLASS_NUMBER", .what = "a class count", .unit = "", .range = at_least(1).raised()},
    {.names = "SEDIMENT_STANDARD_DEVIATION", .what = "a geometric standard deviation", .unit = "", .range = from_to(1.1, 10).cut()},
    {.names = "SUSP_LOAD_SCALE_FACTOR", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "TOTAL_LOAD_CORR_FACTOR_CONSTANT TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT", .what = "a correction factor", .unit = "", .range = from_to(0.01, 1).cut(),
     .above_says = "Total-load correction factor set larger than 1.0\n  Limiting to 1.0",
     .below_says = "Total-load correction factor set to unrealistically \n  small value lower than 0.01\n  Limiting to 0.01"},
    {.names = "TRANSPORT_GRAIN_SIZE", .what = "a grain size", .unit = "mm", .range = above(0).at_most(1000)},
    // Observation cells and save points
    {.names = "BED_COMPOSITION_INCREMENT", .what = "an interval", .unit = "s", .range = at_least(0), .also = "raised to the time step"},
    {.names = "FLOW_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "FLOW_RATE_INCREMENT", .what = "an interval", .unit = "s", .range = at_least(0), .also = "raised to the time step"},
    {.names = "HYDRO_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "MORPHOLOGY_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "MORPH_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "Q_TRANS_RATE_INCREMENT", .what = "an interval", .unit = "s", .range = at_least(0), .also = "raised to the time step"},
    {.names = "SALINITY_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "SALT_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "SEDIMENT_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "TIME_SERIES_INCREMENT", .what = "an interval", .unit = "s", .range = at_least(0), .also = "raised to the time step"},
    {.names = "WAVES_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    {.names = "WAVE_OUTPUT_INTERVAL", .what = "an interval", .unit = "hrs", .range = at_least(0), .also = "raised to the time step"},
    // Diagnostics
    {.names = "DIAGNOSTIC_LEVEL", .what = "a level", .unit = "", .range = any_value()},
    // Waves and steering
    {.names = "CONSTANT_WAVE_DIRECTION WAVE_DIRECTION_CONSTANT MEAN_WAVE_DIRECTION_CONSTANT", .what = "a wave direction", .unit = "deg", .range = from_to(-360, 360)},
    {.names = "CONSTANT_WAVE_HEIGHT WAVE_HEIGHT_CONSTANT SIGNIFICANT_WAVE_HEIGHT_CONSTANT", .what = "a wave height", .unit = "m", .range = at_least(0)},
    // The longest swell reaches about 25 s; the representative orbital velocity and the wavelength have no
    // meaning for the long waves beyond.
    {.names = "CONSTANT_WAVE_PERIOD WAVE_PERIOD_CONSTANT PEAK_WAVE_PERIOD_CONSTANT", .what = "a wave period", .unit = "s", .range = above(0).at_most(30)},
    {.names = "FLOW_EXTRAPOLATION_DISTANCE FLOW_TO_WAVE_EXTRAPOLATION_DISTANCE FLOW-TO-WAVE_EXTRAPOLATION_DISTANCE", .what = "a distance", .unit = "m", .range = at_least(0)},
    {.names = "STEERING_INTERVAL ZEFRIN-STEERING_INTERVAL", .what = "a steering interval", .unit = "hrs", .range = above(0)},
    {.names = "WAVE_EXTRAPOLATION_DISTANCE WAVE_TO_FLOW_EXTRAPOLATION_DISTANCE WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE", .what = "a distance", .unit = "m", .range = at_least(0)},
    {.names = "WAVE_BREAKING_SMOOTHING_ITERATIONS WAVE_BREAKING_SMOOTHING_ITER WAVE_BREAKING_SMOOTH_ITER", .what = "a count of smoothing passes", .unit = "", .range = from_to(0, 10).cut()},
    {.names = "WAVE_DISSIPATION_SMOOTHING_ITERATIONS WAVE_DISSIPATION_SMOOTHING_ITER WAVE_DISSIPATION_SMOOTH_ITER", .what = "a count of smoothing passes", .unit = "", .range = from_to(0, 10).cut()},
    {.names = "WAVE_PERIOD_SMOOTHING_ITERATIONS WAVE_PERIOD_SMOOTHING_ITER WAVE_PERIOD_SMOOTH_ITER", .what = "a count of smoothing passes", .unit = "", .range = from_to(0, 10).cut()},
    {.names = "WAVE_STRESSES_SMOOTHING_ITERATIONS WAVE_STRESS_SMOOTHING_ITERATIONS WAVE_STRESSES_SMOOTHING_ITER WAVE_STRESSES_SMOOTH_ITER WAVE_STRESS_SMOOTH_ITER", .what = "a count of smoothing passes", .unit = "", .range = from_to(0, 10).cut()},
    // Dredging
    {.names = "DREDGE_UPDATE_INTERVAL", .what = "an interval", .unit = "min", .range = above(0)},
    // Spatial derivatives
    {.names = "INVERSE_DISTANCE_POWER", .what = "a power", .unit = "", .range = from_to(0, 2).cut()},
    // Explicit solver
    {.names = "AVALANCHE_RATE", .what = "a rate", .unit = "", .range = at_least(0)},
    {.names = "BOUND_ADVECTION_EXTRAP_COEFFIC", .what = "a coefficient", .unit = "", .range = at_least(0)},
    {.names = "COHESIVE_CONC_MAX", .what = "a concentration", .unit = "", .range = at_least(0)},
    {.names = "COHESIVE_CONC_PEAK", .what = "a concentration", .unit = "", .range = at_least(0)},
    {.names = "COHESIVE_DIFF_FAC", .what = "a factor", .unit = "", .range = at_least(0)},
    {.names = "COHESIVE_E", .what = "an erosion rate constant", .unit = "", .range = at_least(0)},
    {.names = "COHESIVE_TCRIT_DEPOSITION", .what = "a shear stress", .unit = "Pa", .range = at_least(0)},
    {.names = "COHESIVE_TCRIT_EROSION", .what = "a shear stress", .unit = "Pa", .range = at_least(0)},
    {.names = "COHESIVE_WSE_BC", .what = "a concentration", .unit = "", .range = at_least(0)},
    {.names = "COHESIVE_WS_MAX", .what = "a settling velocity", .unit = "", .range = at_least(0)},
    {.names = "MODIFY_BC_CONSTANT", .what = "a water level offset", .unit = "m", .range = from_to(-10000, 10000)},
    {.names = "RF_FRAC_RO", .what = "a fraction", .unit = "", .range = from_to(0, 1)},
    {.names = "STRUCT_CUL_DIA", .what = "a diameter", .unit = "m", .range = above(0).at_most(10000)},
    {.names = "STRUCT_CUL_FRIC", .what = "a Manning coefficient", .unit = "", .range = at_least(0)},
    {.names = "STRUCT_CUL_INVERT", .what = "an invert elevation", .unit = "m", .range = from_to(-10000, 10000)},
    {.names = "STRUCT_CUL_LEN", .what = "a length", .unit = "m", .range = at_least(0)},
    {.names = "STRUCT_RM_A", .what = "a resistance coefficient", .unit = "", .range = at_least(0)},
    {.names = "STRUCT_RM_B", .what = "a resistance coefficient", .unit = "", .range = at_least(0)},
    {.names = "STRUCT_RM_BASE", .what = "a depth", .unit = "m", .range = from_to(-10000, 10000)},
    {.names = "STRUCT_RM_HC", .what = "a hydraulic conductivity", .unit = "", .range = at_least(0)},
    {.names = "STRUCT_RM_POR", .what = "a porosity", .unit = "", .range = above(0).at_most(1)},
    {.names = "THETA_CRITICAL", .what = "a Shields parameter", .unit = "", .range = at_most(10)},
    // Words of the blocks
    {.names = "DISTRIBUTION_COEFFICIENT", .what = "a share of a face's width", .unit = "", .range = from_to(0, 1),
     .blocks = "TIDE_GATE_BEGIN TIDE_GATE WEIR_BEGIN WEIR"},
    {.names = "FLOW_COEFFICIENT", .what = "a discharge coefficient", .unit = "", .range = at_least(0),
     .blocks = "TIDE_GATE_BEGIN TIDE_GATE WEIR_BEGIN WEIR"},
    {.names = "CREST_ELEVATION", .what = "an elevation", .unit = "m", .range = from_to(-elevation_bound, elevation_bound),
     .blocks = "WEIR_BEGIN WEIR"},
    {.names = "BOTTOM_ELEVATION", .what = "an elevation", .unit = "m", .range = from_to(-elevation_bound, elevation_bound),
     .blocks = "TIDE_GATE_BEGIN TIDE_GATE"},
    {.names = "OPEN_HEIGHT", .what = "an opening height", .unit = "m", .range = from_to(0, size_bound),
     .blocks = "TIDE_GATE_BEGIN TIDE_GATE"},
    {.names = "REG_START_TIME REG_OPEN_FREQUENCY REG_OPEN_DURATION DES_START_TIME DES_OPEN_DURATION", .what = "a time",
     .unit = "hrs", .range = at_least(0), .blocks = "TIDE_GATE_BEGIN TIDE_GATE"},
    {.names = "RADIUS WIDTH HEIGHT", .what = "a culvert size", .unit = "m", .range = above(0).at_most(size_bound),
     .blocks = "CULVERT_BEGIN CULVERT"},
    {.names = "LENGTH", .what = "a culvert length", .unit = "m", .range = at_least(0).at_most(100 * size_bound),
     .blocks = "CULVERT_BEGIN CULVERT"},
    {.names = "INVERT_ELEVATIONS", .what = "an invert elevation", .unit = "m",
     .range = from_to(-elevation_bound, elevation_bound), .blocks = "CULVERT_BEGIN CULVERT"},
    {.names = "ENTRY_HEAD_LOSSES EXIT_HEAD_LOSSES", .what = "a loss coefficient", .unit = "",
     .range = at_least(0).raised(), .blocks = "CULVERT_BEGIN CULVERT"},
    {.names = "DARCY_FRICTION_FACTOR MANNINGS_COEFFICIENT", .what = "a friction coefficient", .unit = "",
     .range = at_least(0.001).raised(), .blocks = "CULVERT_BEGIN CULVERT"},
    {.names = "OUTFLOW_ANGLES", .what = "an angle", .unit = "deg", .range = from_to(-360, 360),
     .blocks = "CULVERT_BEGIN CULVERT"},
    {.names = "INITIAL_THICKNESS_VALUE INITIAL_THICKNESS THICKNESS_VALUE THICKNESS THICKNESS_CONSTANT",
     .what = "a layer thickness", .unit = "m", .range = from_to(0, 1000), .blocks = "BED_LAYER_BEGIN"},
    {.names = "SEDIMENT_STANDARD_DEVIATION GEOMETRIC_STANDARD_DEVIATION GEO_STD_DEV STANDARD_DEVIATION SIGMA",
     .what = "a geometric standard deviation", .unit = "", .range = from_to(1.1, 10).cut(), .blocks = "BED_LAYER_BEGIN"},
    {.names = "DIAMETER CHARACTERISTIC_DIAMETER DIAMETER_LIMITS DIAMETER_BOUNDS", .what = "a grain size", .unit = "mm",
     .range = above(0).at_most(1000), .blocks = "SEDIMENT_SIZE_CLASS_BEGIN"},
    {.names = "COREY_SHAPE_FACTOR SHAPE_FACTOR SHAPE", .what = "a shape factor", .unit = "",
     .range = above(0).at_most(1), .blocks = "SEDIMENT_SIZE_CLASS_BEGIN"},
    {.names = "SHIELDS_PARAMETER SHIELDS CRITICAL_SHIELDS CRITICAL_SHIELDS_PARAMETER", .what = "a Shields parameter",
     .unit = "", .range = above(0).at_most(10), .blocks = "SEDIMENT_SIZE_CLASS_BEGIN"},
    {.names = "CRITICAL_SHEAR_STRESS CRITICAL_STRESS CRITICAL_SHEAR", .what = "a critical shear stress", .unit = "Pa",
     .range = above(0), .blocks = "SEDIMENT_SIZE_CLASS_BEGIN"},
    {.names = "FALL_VELOCITY", .what = "a fall velocity", .unit = "m/s", .range = above(0).at_most(10),
     .blocks = "SEDIMENT_SIZE_CLASS_BEGIN"},
    // Values of the cards of several values, item by item
    {.names = "TIME_SERIES_1 TIME_SERIES_2 TIME_SERIES_3 TIME_SERIES_4", .what = "a count of times", .unit = "",
     .range = at_least(0).raised(), .item = "count"},
    // The output's due test walks a list forward: a time below one before it, or before the start, is passed
    // over without output.
    {.names = "TIME_SERIES_1 TIME_SERIES_2 TIME_SERIES_3 TIME_SERIES_4", .what = "an output time", .unit = "hrs",
     .range = at_least(0), .item = "times", .order = 1},
    {.names = "WIND_PRESSURE_GRID_PARAM WIND_GRID_PARAMETERS STRESS_PRESSURE_GRID_PARAMETERS", .what = "a row count",
     .unit = "", .range = at_least(1), .item = "rows"},
    {.names = "WIND_PRESSURE_GRID_PARAM WIND_GRID_PARAMETERS STRESS_PRESSURE_GRID_PARAMETERS", .what = "a column count",
     .unit = "", .range = at_least(1), .item = "columns"},
    {.names = "WIND_PRESSURE_GRID_PARAM WIND_GRID_PARAMETERS STRESS_PRESSURE_GRID_PARAMETERS", .what = "a coordinate",
     .unit = "", .range = from_to(-coordinate_bound, coordinate_bound), .item = "top and left"},
    {.names = "WIND_PRESSURE_GRID_PARAM WIND_GRID_PARAMETERS STRESS_PRESSURE_GRID_PARAMETERS", .what = "a spacing",
     .unit = "", .range = at_least(0).at_most(coordinate_bound),
     .also = "above 0 unless WIND_PRESSURE_XY_FILE gives the points, checked at set-up", .item = "spacings"},
    {.names = "SAVE_POINT", .what = "a grid-file cell number (0: none given)", .unit = "", .range = at_least(0),
     .item = "cell"},
    {.names = "SAVE_POINT", .what = "a coordinate", .unit = "m", .range = from_to(-coordinate_bound, coordinate_bound),
     .also = "inside the active cells, checked at set-up", .item = "x and y"},
    {.names = "STRUCT_CUL STRUCT_RM", .what = "a count", .unit = "", .range = at_least(0), .item = "count"},
    {.names = "STRUCT_CUL STRUCT_RM", .what = "a grid-file cell number", .unit = "", .range = at_least(1),
     .also = "cells of the grid, checked at set-up", .item = "cells"},
    {.names = "COHES_TCRIT_VARIABLE", .what = "a count of rows", .unit = "", .range = at_least(0), .item = "count"},
    // The table is looked up from its deepest row to its shallowest.
    {.names = "COHES_TCRIT_VARIABLE", .what = "a depth", .unit = "m", .range = from_to(-elevation_bound, elevation_bound),
     .item = "depths", .order = -1},
    {.names = "COHES_TCRIT_VARIABLE", .what = "a critical shear stress", .unit = "Pa", .range = at_least(0),
     .item = "stresses"},
    // Size classes and bed layers given as a count and its list.
    {.names = "MULTIPLE_GRAIN_SIZES SEDIMENT_FALL_VELOCITIES", .what = "a class count", .unit = "",
     .range = at_least(1), .also = "at most the values on the line", .item = "count"},
    {.names = "SEDIMENT_SIZE_CLASS_DIAMETERS SEDIMENT_SIZE_CLASS_FRACTIONS", .what = "a class count", .unit = "",
     .range = at_least(1), .also = "at least the classes, at most the values on the line", .item = "count"},
    {.names = "SEDIMENT_SIZE_CLASS_LIMITS", .what = "a count of class limits", .unit = "", .range = at_least(2),
     .also = "at most the values on the line", .item = "count"},
    {.names = "BED_LAYERS_THICKNESS BED_LAYER_THICKNESSES BED_LAYER_THICKNESS BED_LAYER_THICKNESS_LIST",
     .what = "a layer count", .unit = "", .range = from_to(1, 1000), .also = "at most the values on the line",
     .item = "count"},
    {.names = "MULTIPLE_GRAIN_SIZES SEDIMENT_SIZE_CLASS_DIAMETERS", .what = "a grain size", .unit = "mm",
     .range = above(0).at_most(1000), .item = "diameters"},
    {.names = "SEDIMENT_SIZE_CLASS_LIMITS", .what = "a grain size", .unit = "mm", .range = above(0).at_most(1000),
     .item = "limits"},
    {.names = "SEDIMENT_FALL_VELOCITIES", .what = "a fall velocity", .unit = "m/s", .range = above(0).at_most(10),
     .item = "fall velocities"},
    {.names = "SEDIMENT_SIZE_CLASS_FRACTIONS", .what = "a class fraction", .unit = "", .range = at_least(0),
     .item = "fractions"},
    {.names = "BED_LAYERS_THICKNESS BED_LAYER_THICKNESSES BED_LAYER_THICKNESS BED_LAYER_THICKNESS_LIST",
     .what = "a layer thickness", .unit = "m", .range = from_to(0, 1000), .item = "thicknesses"},
    // The structures of one line (tide gates, weirs, rubble mounds): a count, the list position of each
    // structure's last cell, the cells; the gates' and weirs' values take the ranges of their block words.
    {.names = "TIDE_GATE WEIR RUBBLE_MOUND", .what = "a count", .unit = "", .range = at_least(0), .item = "count"},
    {.names = "TIDE_GATE WEIR RUBBLE_MOUND", .what = "a list position", .unit = "", .range = at_least(0),
     .also = "at most the values on the line", .item = "positions", .order = 1},
    {.names = "TIDE_GATE WEIR RUBBLE_MOUND", .what = "a grid-file cell number", .unit = "", .range = at_least(1),
     .also = "active cells of the grid, checked at set-up", .item = "cells"},
    {.names = "TIDE_GATE WEIR", .what = "a share of a face's width", .unit = "", .range = from_to(0, 1),
     .item = "distribution coefficients"},
    {.names = "TIDE_GATE WEIR", .what = "a discharge coefficient", .unit = "", .range = at_least(0),
     .item = "flow coefficients"},
    {.names = "TIDE_GATE", .what = "an opening height", .unit = "m", .range = from_to(0, size_bound),
     .item = "open heights"},
    {.names = "TIDE_GATE", .what = "an elevation", .unit = "m", .range = from_to(-elevation_bound, elevation_bound),
     .item = "bottom elevations"},
    {.names = "WEIR", .what = "an elevation", .unit = "m", .range = from_to(-elevation_bound, elevation_bound),
     .item = "crest elevations"},
    {.names = "RUBBLE_MOUND", .what = "a rock diameter", .unit = "m", .range = above(0).at_most(size_bound),
     .item = "diameters"},
    {.names = "RUBBLE_MOUND", .what = "a porosity", .unit = "", .range = above(0).at_most(1), .item = "porosities"},
    {.names = "RUBBLE_MOUND", .what = "a Forchheimer method", .unit = "", .range = from_to(1, 4),
     .also = "a whole number", .item = "methods"},
    // The culverts of the one-line card take the ranges of the CULVERT_BEGIN block's words.
    {.names = "CULVERT", .what = "a grid-file cell number", .unit = "", .range = at_least(1),
     .also = "active cells of the grid, checked at set-up", .item = "cells"},
    {.names = "CULVERT", .what = "a culvert width or diameter", .unit = "m", .range = above(0).at_most(size_bound),
     .item = "widths"},
    {.names = "CULVERT", .what = "a culvert height", .unit = "m", .range = from_to(0, size_bound),
     .also = "above 0 for a box culvert", .item = "heights"},
    {.names = "CULVERT", .what = "an invert elevation", .unit = "m", .range = from_to(-elevation_bound, elevation_bound),
     .item = "inverts"},
    {.names = "CULVERT", .what = "a culvert length", .unit = "m", .range = at_least(0).at_most(100 * size_bound),
     .item = "lengths"},
    {.names = "CULVERT", .what = "a loss coefficient", .unit = "", .range = at_least(0), .item = "losses"},
    {.names = "CULVERT", .what = "a friction coefficient", .unit = "", .range = at_least(0), .item = "friction"},
    {.names = "CULVERT", .what = "an angle", .unit = "deg", .range = from_to(-360, 360), .item = "angles"},
    // Values of data files that have a card's kind
    {.names = "WIND_SPEED_CURVE WIND_INPUT_CURVE", .what = "a wind speed (at 10 m)", .unit = "m/s",
     .range = from_to(-200, 200)},
    // Values of data files that no card gives (lower-case names, which no card has): the fields of an
    // initial-condition file.
    {.names = "concentration", .what = "a sediment concentration", .unit = "kg/m^3", .range = at_least(0)},
    {.names = "fraction", .what = "a fraction of the bed", .unit = "", .range = from_to(0, 1)},
};

// Whether the word is one of the blank-separated names.
bool among(std::string_view names, std::string_view word) {
  // An empty word would otherwise equal the empty piece between two blanks in a row and match a
  // row by accident.
  if (word.empty()) return false;
  std::size_t k = 0;
  while (k < names.size()) {
    // For the last name find gives npos, which min turns into the end of the text. In "RADIUS
    // WIDTH HEIGHT" the pieces run from 0 to 6, 7 to 12 and 13 to 19, the last end coming from
    // min.
    const std::size_t e = std::min(names.find(' ', k), names.size());
    // Whole names are compared, so "DURATION" does not match "DURATION_RAMP". Case counts as well:
    // the lower-case rows "concentration" and "fraction" rely on it to stay apart from the
    // upper-case cards, and a caller has to pass a card's word in upper case.
    if (names.substr(k, e - k) == word) return true;
    // Steps over the blank. After the last name k is one past the size, which ends the loop.
    k = e + 1;
  }
  return false;
}

// The blank in front belongs to the result, so callers append it straight to a number: "100"
// becomes "100 m", and a value without a unit gets no trailing blank.
std::string unit_after(const card_bound& b) { return b.unit.empty() ? std::string() : " " + std::string(b.unit); }

}  // namespace

// Gives the table itself, not a copy, so addresses of its rows agree with the pointers from the
// lookups. The vector is filled during the program's dynamic initialization; code that runs while
// other static objects are being built cannot count on its rows.
const std::vector<card_bound>& card_bounds() { return table; }

// Finds the row for a card's single value, or for a word inside a block when block is given. The
// pointer is into the constant table: the caller does not own it, and it stays valid as long as
// the table does.
const card_bound* card_bound_of(std::string_view card, std::string_view block) {
  // Item rows are passed over, since their ranges hold for one part of a card only. An empty block
  // accepts only rows without blocks, and a given block only rows that list it.
  // SEDIMENT_STANDARD_DEVIATION thus finds its plain row with no block and its bed-layer row with
  // BED_LAYER_BEGIN; with WEIR_BEGIN it finds neither, because there is no fall-back to the plain
  // row.
  for (const card_bound& b : table)
    if (b.item.empty() && among(b.names, card) && (block.empty() ? b.blocks.empty() : among(b.blocks, block)))
      return &b;
  // Null also comes back for a card that has item rows only, such as SAVE_POINT; those are reached
  // through card_item_bound or card_items.
  return nullptr;
}

// Finds the range of one part of a card of several values, for example "depths" of
// COHES_TCRIT_VARIABLE. Null means that the card has no such item.
const card_bound* card_item_bound(std::string_view card, std::string_view item) {
  // The item is compared as one whole text, not as a list of words like names, because items such
  // as "top and left" contain blanks themselves. The caller's spelling must equal the row's
  // exactly. Blocks are not looked at here.
  for (const card_bound& b : table)
    if (!b.item.empty() && b.item == item && among(b.names, card)) return &b;
  return nullptr;
}

// Collects the item rows of a card in table order, as pointers into the table that the caller must
// not delete. A card of a single value gives an empty vector, which is how it can be told from a
// card of several values.
std::vector<const card_bound*> card_items(std::string_view card) {
  std::vector<const card_bound*> v;
  // The whole table is walked instead of stopping at the first hit, since a card's items are
  // spread over several rows and those rows need not be neighbours: the diameters of
  // MULTIPLE_GRAIN_SIZES come some rows after its count.
  for (const card_bound& b : table)
    if (!b.item.empty() && among(b.names, card)) v.push_back(&b);
  return v;
}

// Joins the ranges of a card's items into one line. For COHES_TCRIT_VARIABLE this gives "count 0
// or more; depths -10000 to 10000, not increasing; stresses 0 or more". Units are not part of it,
// and a card without items gives an empty text.
std::string card_items_text(std::string_view card) {
  std::string t;
  for (const card_bound* b : card_items(card)) {
    // The separator depends on t being empty before this item is added, so it stands between items
    // and never in front of the first.
    t += (t.empty() ? "" : "; ") + std::string(b->item) + " " + card_bound_text(*b);
    // The sign of order gives the direction a list must run in, and 0 asks for none. The words
    // follow whatever also adds, as in "positions 0 or more, at most the values on the line, not
    // decreasing". This function only words the rule; inside sees one value at a time and cannot
    // check it.
    if (b->order != 0) t += b->order > 0 ? ", not decreasing" : ", not increasing";
  }
  return t;
}

// Writes a number as a user would type it, for the range texts and phrases. Whole numbers come out
// without a decimal point or an exponent, the others in the fewest digits that read back as the
// same value.
std::string bound_number(double v) {
  // Without this branch 1.0e8 would be written as "1e+08" instead of "100000000". The limit of
  // 1.0e15 keeps the cast well inside the range of long long. Infinity and NaN fail the first
  // comparison and so never reach the cast, whose result would be undefined for them.
  if (std::fabs(v) < 1.0e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  // The shortest text of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
  // so 32 are enough and the error code of to_chars needs no test.
  char buf[32];
  // A value read as a 4-byte real writes as that real's shortest text (0.01, not 0.0099999998).
  const auto f = static_cast<float>(v);
  // The choice turns on whether v survives the trip through float unchanged. A bound written in
  // the table as 0.01 does not, and the double overload writes "0.01"; a 0.01 that was read as a
  // float and widened does, and the float overload writes "0.01" too. Both sides of a message
  // therefore show the same digits.
  const auto res = static_cast<double>(f) == v ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end of the text has to come from res.ptr.
  return std::string(buf, res.ptr);
}

// Returns whether v may be used, and in moved the value to use in its place. A true result does
// not mean that v was in range: a bound that moves also gives true, with moved set to the bound,
// so the caller has to go on with moved and compare it with v to learn of a change. The function
// expects v to be a widened 4-byte real. The plain double 0.001 would lie below a lower bound of
// 0.001, which is compared as about 0.00100000005.
bool inside(const value_range& r, double v, double& moved) {
  // Values are 4-byte reals: a bound is compared as the value that writes it reads (1e-6 is 9.99999997e-7).
  const auto as_read = [](double b) { return static_cast<double>(static_cast<float>(b)); };
  // Set before the first return, so moved has a defined value on every path, also when v is
  // refused.
  moved = v;
  // The single value is tried before the bounds because it lies outside them: for
  // MORPH_ACCEL_FACTOR 0 passes here, while 0.5 goes on to the lower bound of 1 and is refused.
  // NaN in single means that the row has none.
  if (!std::isnan(r.single) && v == as_read(r.single)) return true;
  // Both are worked out even for a side that has no bound, but each is used only behind its test
  // against no_bound.
  const double lo = as_read(r.lo), hi = as_read(r.hi);
  // The comparisons are negated so that NaN, which fails every comparison, counts as outside; a
  // plain v < lo would let it through. With an open bound the value equal to it is outside as
  // well: a drying depth of 0 is refused, while a wave height of 0 passes. A range with no bound
  // on either side skips both tests and accepts anything, NaN included.
  if (r.lo > -no_bound && (r.lo_open ? !(v > lo) : !(v >= lo))) {
    // A bound that does not move refuses the value at once, and the upper side is not looked at.
    if (!r.lo_moves) return false;
    // The value goes onto the bound as a 4-byte real holds it, not onto the double in the table. A
    // Darcy friction factor of 0 thus becomes about 0.00100000005, which a float stores without a
    // further change and bound_number writes as "0.001". Since the new value is the bound itself,
    // a bound that moves has to be a closed one.
    moved = lo;
  }
  // Tests v itself and not moved, so the two sides are judged independently of each other. For a
  // porosity, closed at 0 and open at 1, 0 passes and 1 is refused here.
  if (r.hi < no_bound && (r.hi_open ? !(v < hi) : !(v <= hi))) {
    if (!r.hi_moves) return false;
    // A power of 3 for INVERSE_DISTANCE_POWER leaves as 2, and the caller gets true.
    moved = hi;
  }
  // Reached by values in range and by values that were moved; only moved tells them apart.
  return true;
}

// Words a range in short form for listings: without the row's what and without its unit, but with
// notes on bounds that move and with the condition in also. The fuller wording for a sentence
// comes from card_bound_phrase. A change to the meaning of a range in inside has to be carried
// over to both writers.
std::string card_bound_text(const card_bound& b) {
  const value_range& r = b.range;
  std::string t;
  // The single value leads, ahead of the bounds: MORPH_ACCEL_FACTOR reads "0, or 1 or more".
  if (!std::isnan(r.single)) t = bound_number(r.single) + ", or ";
  // no_bound marks a side as open-ended, the same test that inside makes, so a side is named here
  // exactly when it is enforced there.
  const bool lo = r.lo > -no_bound, hi = r.hi < no_bound;
  // The short "a to b" form fits only when both ends are allowed values and both behave alike,
  // since its one note "(cut to it)" speaks for the two ends. A latitude gives "-90 to 90". A
  // range such as that of BED_LAYERS_MAX_NUMBER, whose lower end alone moves, takes the other
  // branch and reads "1 or more (raised to it), at most 1000".
  if (lo && hi && !r.lo_open && !r.hi_open && r.lo_moves == r.hi_moves) {
    t += bound_number(r.lo) + " to " + bound_number(r.hi) + (r.hi_moves ? " (cut to it)" : "");
  } else {
    // Each side is built by itself, so that its own note stays next to it and the comma is added
    // only when both sides exist.
    std::string lo_text, hi_text;
    // An open end is worded "above", a closed one "or more", which tells the reader whether the
    // bound itself is accepted: a drying depth reads "above 0, at most 100".
    if (lo) lo_text = (r.lo_open ? "above " + bound_number(r.lo) : bound_number(r.lo) + " or more") +
                      (r.lo_moves ? " (raised to it)" : "");
    if (hi) hi_text = (r.hi_open ? "below " : "at most ") + bound_number(r.hi) + (r.hi_moves ? " (cut to it)" : "");
    // A missing side leaves its text empty, so a range with one bound comes out without a stray
    // comma, such as "0 or more" for a wave height.
    t += lo_text + (lo && hi ? ", " : "") + hi_text;
    // Keeps a row without bounds from giving an empty text: DIAGNOSTIC_LEVEL reads "any".
    if (!lo && !hi) t += "any";
  }
  // The extra condition is text only; inside does not test it, so the code that uses the value has
  // to. HYDRO_TIMESTEP reads "1e-06 or more, at most the run".
  if (!b.also.empty()) t += ", " + std::string(b.also);
  return t;
}

// Words a row as part of a sentence, starting with what the value is and giving the unit: "a
// drying depth above 0 and at most 100 m". Whether a bound moves, and the condition in also, are
// left out, so the phrase alone does not tell a refused value from one that is changed.
std::string card_bound_phrase(const card_bound& b) {
  const value_range& r = b.range;
  // Fetched once with its leading blank, because the branches put the unit in different places.
  const std::string u = unit_after(b);
  const bool lo = r.lo > -no_bound, hi = r.hi < no_bound;
  std::string t;
  // Needs both ends to be allowed values, because "from ... to" reads as including them: "a
  // latitude from -90 to 90 deg". Unlike in card_bound_text, it does not matter here whether the
  // ends move.
  if (lo && hi && !r.lo_open && !r.hi_open) {
    t = "from " + bound_number(r.lo) + " to " + bound_number(r.hi) + u;
  } else if (lo && hi) {
    // Takes the ranges with at least one open end and words each end by itself, the unit coming
    // once after the upper number. A porosity closed at 0 and open at 1 reads "a porosity of at
    // least 0 and below 1".
    t = (r.lo_open ? "above " : "of at least ") + bound_number(r.lo) + (r.hi_open ? " and below " : " and at most ") +
        bound_number(r.hi) + u;
  } else if (lo) {
    // The unit follows the number directly, ahead of "or more": "a wave height of 0 m or more",
    // but "a steering interval above 0 hrs" when the bound is open.
    t = r.lo_open ? "above " + bound_number(r.lo) + u : "of " + bound_number(r.lo) + u + " or more";
  } else if (hi) {
    // The Shields parameter of THETA_CRITICAL comes this way: "a Shields parameter of at most 10".
    // With neither bound no branch is taken and t stays empty.
    t = (r.hi_open ? "below " : "of at most ") + bound_number(r.hi) + u;
  }
  // Here the single value follows the range, where card_bound_text puts it first: "a morphologic
  // acceleration factor of 1 or more, or 0". It starts with a comma that continues the range, so a
  // row with a single value should have a bound as well.
  if (!std::isnan(r.single)) t += ", or " + bound_number(r.single);
  // The blank is added only when a range follows, so a row without bounds gives its what alone,
  // such as "a label".
  return std::string(b.what) + (t.empty() ? "" : " " + t);
}

// Gives a row by reference for callers that want a range without testing for null. Being built on
// card_bound_of, it never gives an item row: a card that has only items counts as not found.
const card_bound& file_value_bound(std::string_view card, std::string_view block) {
  // The row that stands in when nothing is found, all its fields at their defaults. It has to be
  // static because a reference to it is returned; a local one would be gone by the time the caller
  // reads it.
  static const card_bound none{};
  const card_bound* b = card_bound_of(card, block);
  // The caller gets no sign that the lookup failed, so a misspelt card or block goes unnoticed
  // here. Where that matters, card_bound_of with its null pointer is the one to call.
  return b ? *b : none;
}

}  // namespace zefrin

// The sediment's part of the restart state (hot_kept_group): the bed and its layers in 8 bytes beside their
// 4-byte datasets, and of the step the concentrations and correction factors with their previous levels,
// the capacities, transport, bed change and exchanges the next step reads, and the budget's running sums.
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "output/out_lib.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

using out_lib::class_tag;
using out_lib::layer_tag;

// An 8-byte field of every cell beside its 4-byte dataset: value(i) in 8 bytes, set(i, x) both widths
// (and what follows from them), rounded(i) the 4-byte value read from the dataset; held while in_run holds.
template <class Value, class Set, class Rounded, class In_run>
restart_piece with_dataset(std::string name, std::string dataset, Value value, Set set, Rounded rounded, In_run in_run,
                           std::vector<const void*> arrays) {
  restart_piece p = restart_by_cell(
      hot_kept_group, std::move(name), restart_at::with_dataset, 1, geo_def.ncellsD,
      [value](int, int i) { return value(i); }, [set](int, int i, double x) { set(i, x); }, in_run, std::move(arrays));
  p.dataset = std::move(dataset);
  p.rounded = rounded;
  return p;
}

void declare_bed() {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  restart_piece bed = with_dataset(
      "Bed_Elevation", "Depth", [](int i) { return sed_bed_8(i); },
      [](int i, double z) {
        sed_bed().set(i, z);
        sed_bed_level().set(i, z);
      },
      [](int i) { return geo_def.zb(i); }, [] { return sed_def.zbd.allocated(); }, {&s.zbd, &g.zb, &s.zbd1, &s.zb1});
  restart_declare(bed);
  if (s.nsed == 1) return;
  // Each layer field taken makes the layers their own previous level again, as the file's run had them.
  const auto shift = [] {
    for (int i = 1; i <= geo_def.ncellsD; ++i) sed_layers_shift(i);
  };
  const auto layers = [] { return sed_def.dbd.allocated() && sed_def.pbkd.allocated(); };
  for (int j = 1; j <= s.nlay; ++j) {
    const std::string thick = "Thickness" + layer_tag(j);
    restart_piece t = with_dataset(
        thick, thick, [j](int i) { return sed_db(i, j); }, [j](int i, double x) { sed_db_set(i, j, x); },
        [j](int i) { return sed_def.db(i, j); }, layers, {&s.dbd, &s.db, &s.dbd1, &s.db1});
    t.put = [put = t.put, shift](const std::vector<double>& v) {
      put(v);
      shift();
    };
    restart_declare(t);
    for (int k = 1; k <= s.nsed; ++k) {
      const std::string frac = "Fraction" + class_tag(k) + layer_tag(j);
      restart_piece p = with_dataset(
          frac, frac, [k, j](int i) { return sed_pbk(i, k, j); }, [k, j](int i, double x) { sed_pbk_set(i, k, j, x); },
          [k, j](int i) { return sed_def.pbk(i, k, j); }, layers, {&s.pbkd, &s.pbk, &s.pbkd1, &s.pbk1});
      p.put = [put = p.put, shift](const std::vector<double>& v) {
        put(v);
        shift();
      };
      restart_declare(p);
    }
  }
}

void declare_step() {
  sed_def_t& s = sed_def;
  const int nd = geo_def.ncellsD;
  const char* grp = hot_kept_group;
  constexpr restart_at previous = restart_at::start;
  for (int k = 1; k <= s.nsed; ++k) {
    const std::string tag = class_tag(k);
    for (restart_piece p : {restart_column(grp, "Concentration" + tag, s.Ctk, k, nd),
                            restart_column(grp, "Concentration" + tag + "_Previous", s.Ctk1, k, nd, previous),
                            restart_column(grp, "Correction_Factor" + tag, s.btk, k, nd),
                            restart_column(grp, "Correction_Factor" + tag + "_Previous", s.btk1, k, nd, previous),
                            // The potential capacity of the ghost cells too, which the boundaries set and the
                            // next step reads; the capacities and transport the output of the restart time
                            // writes.
                            restart_column(grp, "Potential_Capacity" + tag, s.CtstarP, k, nd),
                            restart_column(grp, "Capacity" + tag, s.Ctkstar, k, nd)})
      restart_declare(std::move(p));
    // What the step's last iteration left that the first iteration of the next step reads before it forms
    // its own: the extra bed exchange in the erosion limit of a bed thin above its hard bottom, the
    // concentration gradients in the deferred corrections of a grid of other than plain rectangles. A file of
    // the release before holds none: its step is taken with those the restored state gives.
    // The wave-induced transport of the step, which the output of the restart time writes.
    if (s.wavesedtrans) {
      restart_piece p = restart_column(grp, "Wave_Induced_Transport" + tag, s.Qws, k, nd);
      p.optional = true;
      restart_declare(std::move(p));
    }
    for (restart_piece p : {restart_column(grp, "Extra_Bed_Exchange" + tag, s.Sb, k, nd),
                            restart_column(grp, "Concentration" + tag + "_Gradient_X", s.dCtkx, k, nd),
                            restart_column(grp, "Concentration" + tag + "_Gradient_Y", s.dCtky, k, nd)}) {
      p.optional = true;
      restart_declare(std::move(p));
    }
  }
  // The surface's percentile diameters as the step formed them from its composition. Formed again while the
  // file is read, they would come from the composition of the datasets, which on a mesh went through its
  // nodes, before the composition of the step is put back. A file of the release before holds none.
  if (!s.singlesize)
    for (restart_piece p : {restart_cells(grp, "Surface_D50", s.d50, nd), restart_cells(grp, "Surface_D90", s.d90, nd)}) {
      p.optional = true;
      restart_declare(std::move(p));
    }
  for (restart_piece p :
       {restart_cells(grp, "Capacity", s.Ctstar, nd), restart_cells(grp, "Total_Sediment_Transport_X", s.qtx, nd),
        restart_cells(grp, "Total_Sediment_Transport_Y", s.qty, nd), restart_cells(grp, "Bed_Change", s.dzb, nd)})
    restart_declare(std::move(p));
  if (!s.sedbalance) return;
  // The bed the budget's "Net" row compares with, once the first counted step has taken it.
  restart_piece start_bed = restart_cells(grp, "Budget_Start_Bed", s.zbbal0, nd);
  start_bed.optional = true;
  start_bed.valid = [] { return sed_def.balstarted; };
  restart_declare(start_bed);
  const auto budget = [] { return sed_def.balcum8.allocated(); };
  restart_declare(restart_values(
      grp, "Budget_Started", budget, [] { return std::vector<double>{sed_def.balstarted ? 1.0 : 0.0}; },
      [](const std::vector<double>& v) { sed_def.balstarted = v[0] != 0.0; }, previous, true,
      {{&s.balstarted, sizeof s.balstarted}}));
  restart_piece cum = restart_values(
      grp, "Budget_Cumulative", budget,
      [] {
        const sed_def_t& d = sed_def;
        std::vector<double> v;
        for (int c = 0; c <= d.nsed; ++c)
          for (int m = 1; m <= 5; ++m) v.push_back(d.balcum8(c, m));
        return v;
      },
      [](const std::vector<double>& v) {
        sed_def_t& d = sed_def;
        for (int c = 0; c <= d.nsed; ++c)
          for (int m = 1; m <= 5; ++m) d.balcum8(c, m) = v[static_cast<std::size_t>(c * 5 + (m - 1))];
      },
      previous);
  cum.arrays = {&s.balcum8};
  restart_declare(cum);
  restart_piece store = restart_values(
      grp, "Budget_Start_Storage", budget,
      [] {
        const sed_def_t& d = sed_def;
        std::vector<double> v;
        for (int c = 0; c <= d.nsed; ++c) v.push_back(d.balstore0.allocated() ? d.balstore0(c) : 0.0);
        return v;
      },
      [](const std::vector<double>& v) {
        sed_def_t& d = sed_def;
        const std::vector<double>* started = restart_file_values(hot_kept_group, "Budget_Started");
        if (started == nullptr || (*started)[0] == 0.0 || !d.balstore0.allocated()) return;
        for (int c = 0; c <= d.nsed; ++c) d.balstore0(c) = v[static_cast<std::size_t>(c)];
      },
      previous);
  store.optional = true;
  store.valid = [] { return sed_def.balstarted; };
  store.arrays = {&s.balstore0};
  restart_declare(store);
}

}  // namespace

void sed_restart_state() {
  declare_bed();
  declare_step();
}

}  // namespace zefrin

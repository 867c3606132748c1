// Observation cells and save points: the groups the control file fills (obs_cards), set up once the grid
// is read (obs_cell_init, save_point_init) and written at their own intervals.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zefrin {

inline constexpr int obs_ngroups = 4;
inline constexpr int obs_maxcells = 1000;
inline constexpr int savept_ngroups = 5;

struct obscell_type {
  std::string name;                   // group name (20 characters)
  bool on = false;                    // the group's block was read
  float interval = 0.0f;              // s; -1 when off after set-up
  std::vector<std::string> varnames;  // also the file-name suffixes
  std::vector<std::string> files;     // one text file per variable
  std::vector<int> cells;             // grid-file ids as read; active ids after set-up
  std::vector<int> fullids;           // the ids as read, for the headers
};

struct savept_grp_type {
  std::string name;
  bool on = false;
  float interval = 0.0f;  // s; -1 when off after set-up
  std::vector<std::string> varnames;
  std::vector<std::string> varunits;
  std::vector<int> ncomp;  // 1 scalar, 2 vector
  std::vector<std::string> files;
  std::vector<int> ptcell;          // the id given; the nearest active cell after set-up
  std::vector<std::string> ptname;  // in double quotes, 37 characters at most
  std::vector<float> ptx, pty;      // m
  std::vector<std::string> ptwhere; // "line N of FILE" of the point's coordinates
};

struct obs_def_t {
  std::array<obscell_type, obs_ngroups> obsgrp{};        // obsgrp[g - 1] is group g
  std::array<savept_grp_type, savept_ngroups> saveptgrp{};  // saveptgrp[g - 1] is group g
  std::string saveptlabel;
};

inline obs_def_t obs_def;

}  // namespace zefrin

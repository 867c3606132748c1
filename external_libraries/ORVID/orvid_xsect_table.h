// The lists of a cross-section group, one row each: the operation's name, the group that holds the list,
// the prefix of its per-section child group (empty for a list of the whole set), the dataset's name and
// the kind of list. Numbered children are the prefix followed by the number in decimal, from 0.
//
// Kinds: INT and DBL (32-bit integers, 64-bit floats) and TEXT (fixed-length strings) of the whole set;
// SEC_INT, SEC_DBL and SEC_TEXT of one numbered child. The library functions and binding procedures of
// every row (set, get and, for texts, the size query) are expanded from this table.
#pragma once

#define OV_XSECT_LISTS(X)                                                                             \
  X(cs_id, "XSECS", "", "CS ID", INT)                                                                 \
  X(cs_name, "XSECS", "", "CS Name", TEXT)                                                            \
  X(reach_name, "XSECS", "", "Reach Name", TEXT)                                                      \
  X(topo_id, "XSECS", "", "Topo ID", TEXT)                                                            \
  X(station, "XSECS", "", "Station", DBL)                                                             \
  X(type, "XSECS", "", "Type", INT)                                                                   \
  X(ptype, "XSECS", "", "pType", INT)                                                                 \
  X(p_cs_db_link, "XSECS", "", "CSDBlink", INT)                                                       \
  X(note, "XSECS", "", "Note", TEXT)                                                                  \
  X(xsect_geom_x, "CrossSectionGeometry", "CrossSectionGeometry", "Geometry X", SEC_DBL)              \
  X(xsect_geom_y, "CrossSectionGeometry", "CrossSectionGeometry", "Geometry Y", SEC_DBL)              \
  X(xsect_geom_d, "CrossSectionGeometry", "CrossSectionGeometry", "Geometry D", SEC_DBL)              \
  X(xsect_geom_z, "CrossSectionGeometry", "CrossSectionGeometry", "Geometry Z", SEC_DBL)              \
  X(xsect_line_from, "LineProperties", "LineProperties", "Line Prop. From", SEC_DBL)                  \
  X(xsect_line_to, "LineProperties", "LineProperties", "Line Prop. To", SEC_DBL)                      \
  X(xsect_line_type, "LineProperties", "LineProperties", "Line Prop. Type", SEC_INT)                  \
  X(xsect_line_ivalue, "LineProperties", "LineProperties", "Line Prop. I-Value", SEC_INT)             \
  X(xsect_line_fvalue, "LineProperties", "LineProperties", "Line Prop. F-Value", SEC_DBL)             \
  X(xsect_line_id, "LineProperties", "", "Line Prop. ID", INT)                                        \
  X(xsect_line_name, "LineProperties", "", "Line Prop. Name", TEXT)                                   \
  X(xsect_line_desc, "LineProperties", "", "Line Prop. Description", TEXT)                            \
  X(xsect_line_category, "LineProperties", "", "Line Prop. Category", INT)                            \
  X(xsect_line_exclusive, "LineProperties", "", "Line Prop. Exclusive", INT)                          \
  X(xsect_line_default, "LineProperties", "", "Line Prop. F-Default", DBL)                            \
  X(xsect_line_enum_id, "LineProperties", "Material Enums", "Line Prop. ID", SEC_INT)                 \
  X(xsect_line_enum_mat_id, "LineProperties", "Material Enums", "Line Prop. Enum", SEC_INT)           \
  X(xsect_line_enum_name, "LineProperties", "Material Enums", "Line Prop. Name", SEC_TEXT)            \
  X(xsect_point_measure, "PointProperties", "PointProperties", "Point Prop. Measure", SEC_DBL)        \
  X(xsect_point_type, "PointProperties", "PointProperties", "Point Prop. Type", SEC_INT)              \
  X(xsect_point_id, "PointProperties", "", "Point Prop. ID", INT)                                     \
  X(xsect_point_name, "PointProperties", "", "Point Prop. Name", TEXT)                                \
  X(xsect_point_desc, "PointProperties", "", "Point Prop. Desc", TEXT)                                \
  X(xsect_point_exclusive, "PointProperties", "", "Point Prop. Exclusive", INT)                       \
  X(xsect_topo_name, "Profiles", "", "Topo Name", TEXT)                                               \
  X(xsect_topo_desc, "Profiles", "", "Topo Desc", TEXT)

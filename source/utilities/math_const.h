// The circle constants of the model, each value of pi it uses in one place. The 4-byte formulas take pi as
// the nearest 4-byte real and form 2 pi, pi / 2 and the degree factors from it in 4 bytes. Steps that work
// in 8 bytes take either the nearest 8-byte pi or, where a formula was fitted in 4 bytes, the 4-byte pi
// carried in 8 bytes.
#pragma once

namespace zefrin {

inline constexpr float pi_f = 3.1415927f;
inline constexpr float twopi_f = 2.0f * pi_f;
inline constexpr float halfpi_f = 0.5f * pi_f;
inline constexpr float deg2rad_f = pi_f / 180.0f;  // radians per degree
inline constexpr float rad2deg_f = 180.0f / pi_f;  // degrees per radian

inline constexpr double pi_d = 3.141592653589793;
// 180 / pi rounded once to 4 bytes (57.29578), one unit of the last place above rad2deg_f.
inline constexpr float rad2deg_nearest_f = static_cast<float>(180.0 / pi_d);
// The 4-byte pi and 2 pi held in 8 bytes.
inline constexpr double pi_fd = static_cast<double>(pi_f);
inline constexpr double twopi_fd = 2.0 * pi_fd;
// Pi to eight digits, 3.1415927, as an 8-byte real: the degree functions of the tidal astronomy take it so.
inline constexpr double pi_8digit_d = 3.1415927;

}  // namespace zefrin

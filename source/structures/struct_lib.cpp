#include "structures/struct_lib.h"

#include <cmath>

namespace zefrin::struct_lib {

void rubble_sidiropoulou(float d, float n, float& a, float& b) {
  a = 0.00333f / (std::sqrt(d) * d) * std::pow(n, 0.06f);
  b = 0.194f * std::pow(d, -1.265f) * std::pow(n, -1.14f);
}

void rubble_kadlec(float nu, float g, float d, float n, float& a, float& b) {
  a = 255.0f * nu * (1.0f - n) / (g * std::pow(n, 3.7f) * d * d);
  b = 2.0f * (1.0f - n) / (g * (n * n * n) * d);
}

void rubble_fixed_k(float nu, float g, float d, float& a, float& b) {
  a = 360.0f * nu / (g * d * d);
  b = 10.44f / (g * d);
}

void rubble_method4_k(float nu, float d, float n, float& a, float& b) {
  a = nu * n / d;
  b = n * n / std::sqrt(d);
}

bool rubble_card_coef_k(float method, float nu, float g, float d, float n, float& a, float& b) {
  if (method == 1.0f) {
    rubble_sidiropoulou(d, n, a, b);
  } else if (method == 2.0f) {
    rubble_kadlec(nu, g, d, n, a, b);
  } else if (method == 3.0f) {
    rubble_fixed_k(nu, g, d, a, b);
  } else if (method == 4.0f) {
    rubble_method4_k(nu, d, n, a, b);
  } else {
    return false;
  }
  return true;
}

void rubble_block_coef_k(float method, float nu, float g, float d, float n, float& a, float& b) {
  if (method == 2.0f)
    rubble_kadlec(nu, g, d, n, a, b);
  else if (method == 3.0f)
    rubble_fixed_k(nu, g, d, a, b);
  else
    rubble_sidiropoulou(d, n, a, b);
}

}  // namespace zefrin::struct_lib

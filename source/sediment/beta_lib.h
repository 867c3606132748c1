// The suspended-load correction factor of a logarithmic velocity profile with an exponential or a Rouse
// concentration profile: a table built once at set-up and its bilinear look-ups, and the closed form of the
// exponential profile.
#pragma once

namespace zefrin::beta_lib {

// Fills beta_def for the profile of sed_def.ibt: 1 the exponential profile, any other value the Rouse one.
void bs_init();

// The factor at relative roughness x = z0/h and Peclet number pe = ws h/eps (table of the exponential
// profile), or at Rouse number r (table of the Rouse profile). Positions outside the table take its edge.
float bslogexp_table(float x, float pe);
float bslogrouse_table(float x, float r);

// The exponential profile's factor integrated exactly from the reference level 30 x to the surface,
// limited to 0.1..1.
float bslogexp(float x, float pe);

}  // namespace zefrin::beta_lib

// Fortran edit descriptors for numeric text output, so layouts match to the character. A value that does
// not fit its width gives a field of asterisks.
#pragma once

#include <string>

namespace zefrin::ffmt {

std::string i(long long v, int w);            // Iw
std::string i(long long v, int w, int m);     // Iw.m: at least m digits
std::string f(double v, int w, int d);        // Fw.d
std::string e(double v, int w, int d);        // Ew.d   (0.ddddE+xx)
std::string es(double v, int w, int d);       // 1PEw.d (d.ddddE+xx)
std::string a(const std::string& s, int w);   // Aw: right-aligned when shorter, leftmost w when longer
std::string left(const std::string& s, int w);  // a text left-aligned in w characters (label fields)

}  // namespace zefrin::ffmt

/*
 * Opens the shared cairo library at run time and defines functions under cairo's own names, so
 * that code written against cairo's headers links to these and each call is passed on to the
 * library. One macro list yields both the names checked at load and the forwarders. loadCairo()
 * makes the single attempt and keeps its outcome in a record shared by the whole process;
 * resolveCairo() takes the handle from that record when a forwarder first runs. A forwarder called
 * before a successful load ends the program.
 */
#include "vector/cairo_library.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <iterator>

// Every cairo function drawn with: its result, name, parameters and the
// arguments passed on. The list serves twice: to check at load time that
// each is there, and to define each as a forwarder.
#define RL_CAIRO_FUNCTIONS(F)                                                                    \
  F(cairo_t*, cairo_create, (cairo_surface_t * s), (s))                                          \
  F(void, cairo_destroy, (cairo_t * cr), (cr))                                                   \
  F(cairo_status_t, cairo_status, (cairo_t * cr), (cr))                                          \
  F(void, cairo_save, (cairo_t * cr), (cr))                                                      \
  F(void, cairo_restore, (cairo_t * cr), (cr))                                                   \
  F(void, cairo_scale, (cairo_t * cr, double sx, double sy), (cr, sx, sy))                       \
  F(void, cairo_translate, (cairo_t * cr, double tx, double ty), (cr, tx, ty))                   \
  F(void, cairo_rotate, (cairo_t * cr, double angle), (cr, angle))                               \
  F(void, cairo_set_source_rgb, (cairo_t * cr, double r, double g, double b), (cr, r, g, b))     \
  F(void, cairo_paint, (cairo_t * cr), (cr))                                                     \
  F(void, cairo_new_path, (cairo_t * cr), (cr))                                                  \
  F(void, cairo_move_to, (cairo_t * cr, double x, double y), (cr, x, y))                         \
  F(void, cairo_line_to, (cairo_t * cr, double x, double y), (cr, x, y))                         \
  F(void, cairo_arc, (cairo_t * cr, double x, double y, double r, double a1, double a2),         \
    (cr, x, y, r, a1, a2))                                                                       \
  F(void, cairo_rectangle, (cairo_t * cr, double x, double y, double w, double h),               \
    (cr, x, y, w, h))                                                                            \
  F(void, cairo_stroke, (cairo_t * cr), (cr))                                                    \
  F(void, cairo_fill, (cairo_t * cr), (cr))                                                      \
  F(void, cairo_fill_preserve, (cairo_t * cr), (cr))                                             \
  F(void, cairo_set_line_width, (cairo_t * cr, double w), (cr, w))                               \
  F(void, cairo_set_line_cap, (cairo_t * cr, cairo_line_cap_t cap), (cr, cap))                   \
  F(void, cairo_set_line_join, (cairo_t * cr, cairo_line_join_t join), (cr, join))               \
  F(void, cairo_set_dash, (cairo_t * cr, const double* dashes, int n, double offset),            \
    (cr, dashes, n, offset))                                                                     \
  F(void, cairo_select_font_face,                                                                \
    (cairo_t * cr, const char* family, cairo_font_slant_t slant, cairo_font_weight_t weight),    \
    (cr, family, slant, weight))                                                                 \
  F(void, cairo_set_font_size, (cairo_t * cr, double size), (cr, size))                          \
  F(void, cairo_text_extents, (cairo_t * cr, const char* text, cairo_text_extents_t* extents),   \
    (cr, text, extents))                                                                         \
  F(void, cairo_show_text, (cairo_t * cr, const char* text), (cr, text))                         \
  F(cairo_surface_t*, cairo_image_surface_create, (cairo_format_t format, int w, int h),         \
    (format, w, h))                                                                              \
  F(unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * s), (s))                    \
  F(int, cairo_image_surface_get_width, (cairo_surface_t * s), (s))                              \
  F(int, cairo_image_surface_get_height, (cairo_surface_t * s), (s))                             \
  F(int, cairo_image_surface_get_stride, (cairo_surface_t * s), (s))                             \
  F(cairo_surface_t*, cairo_pdf_surface_create_for_stream,                                       \
    (cairo_write_func_t write, void* closure, double w, double h), (write, closure, w, h))       \
  F(void, cairo_pdf_surface_set_metadata,                                                        \
    (cairo_surface_t * s, cairo_pdf_metadata_t metadata, const char* utf8), (s, metadata, utf8)) \
  F(cairo_status_t, cairo_surface_write_to_png_stream,                                           \
    (cairo_surface_t * s, cairo_write_func_t write, void* closure), (s, write, closure))         \
  F(void, cairo_surface_destroy, (cairo_surface_t * s), (s))                                     \
  F(void, cairo_surface_finish, (cairo_surface_t * s), (s))                                      \
  F(void, cairo_surface_flush, (cairo_surface_t * s), (s))                                       \
  F(cairo_status_t, cairo_surface_status, (cairo_surface_t * s), (s))                            \
  F(void, cairo_debug_reset_static_data, (void), ())                                             \
  F(void, FcFini, (void), ())

namespace rl::vector {
namespace {

// What the one load found. The dynamic loader's state is the process's
// own, so this record of it is too.
struct Loaded {
  bool tried = false;
  // Stays open once every name has been found: the forwarders keep pointers into the library,
  // which closing it would leave dangling.
  void* cairo = nullptr;
  std::string error;
};

// A function-local static is built on first use, so the record is ready even if a static
// initialiser elsewhere asks for it.
Loaded& loaded() {
  static Loaded state;
  return state;
}

#define RL_NAME(result, name, params, args) #name,
// Built from the same list as the forwarders, so a function added there is also checked at load.
constexpr const char* kNames[] = {RL_CAIRO_FUNCTIONS(RL_NAME)};
#undef RL_NAME

void load(Loaded& l) {
  // Set before the attempt, so that the early returns below count as tried too and a failure is
  // not repeated.
  l.tried = true;
  // RTLD_NOW binds the library's functions here, so an unresolved one fails the load rather than a
  // later drawing call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
  l.cairo = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!l.cairo) {
    // dlerror() may return null, and its text lasts only until a later dl call, so it is copied
    // into the record at once.
    const char* why = dlerror();
    l.error = std::string("cannot load cairo: ") + (why ? why : "not found");
    return;
  }
  // FcFini is fontconfig's, found through cairo, which links it.
  for (const char* name : kNames)
    if (!dlsym(l.cairo, name)) {
      l.error = std::string("the cairo found has no ") + name;
      // One missing name rejects the whole library: with the handle null again, loadCairo()
      // returns false and no forwarder can run on a partial set.
      dlclose(l.cairo);
      l.cairo = nullptr;
      return;
    }
}

}  // namespace

// The function `name` of the loaded library; loadCairo() has checked that
// it is there.
void* resolveCairo(const char* name) {
  // The null test matters: with glibc a null handle means RTLD_DEFAULT, a search that starts in
  // the program itself and could find the forwarder of the same name.
  void* f = loaded().cairo ? dlsym(loaded().cairo, name) : nullptr;
  if (!f) std::abort();  // called before a successful load: a fault in the program
  return f;
}

// Overwrites `error` on each call, leaving it empty after a successful load. A library installed
// after a failed attempt is not noticed until the next run.
bool loadCairo(std::string& error) {
  Loaded& l = loaded();
  if (!l.tried) load(l);
  error = l.error;
  return l.cairo != nullptr;
}

}  // namespace rl::vector

// `params` and `args` bring their own parentheses, so their commas do not split the macro's
// arguments: the cairo_scale entry ends in `return real (cr, sx, sy);`. The pointer's type comes
// from cairo's header, and the static makes the lookup happen once per function. Returning a void
// call is valid C++, so one form serves every result type.
#define RL_FORWARD(result, name, params, args)                                                     \
  result name params {                                                                             \
    static const auto real = reinterpret_cast<decltype(&::name)>(rl::vector::resolveCairo(#name)); \
    return real args;                                                                              \
  }

extern "C" {
// Outside the namespace and with C linkage, these carry exactly the symbol names that cairo's
// headers declare.
RL_CAIRO_FUNCTIONS(RL_FORWARD)
}

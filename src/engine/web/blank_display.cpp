// A graphics display for the web process that draws nothing. The web engine paints pages with the processor, yet it
// opens a display of the graphics library before it paints, and a real one loads the whole graphics driver (with the
// driver's compiler, some 10 MB in this process alone). This display can be opened and asked about, and makes no
// context or surface. The graphics library's loader of drivers finds it through the file that the browser program
// names for its web processes.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glvnd/libeglabi.h>

#include <string_view>

namespace {

int gDisplay; // its address is the display's handle
thread_local EGLint gError = EGL_SUCCESS;

EGLBoolean fail(EGLint error) {
    gError = error;
    return EGL_FALSE;
}

bool isOurs(EGLDisplay display) {
    return display == &gDisplay;
}

/// The same display for every kind asked for.
EGLDisplay getPlatformDisplay(EGLenum, void*, const EGLAttrib*) {
    return &gDisplay;
}

/// The loader takes no driver without a client library; it says OpenGL ES, in which it makes no context.
EGLBoolean supportsApi(EGLenum api) {
    return api == EGL_OPENGL_ES_API;
}

/// The kinds of display that it opens. The web engine asks for one that needs no window.
constexpr const char* kPlatforms = "EGL_EXT_platform_base EGL_MESA_platform_surfaceless EGL_KHR_platform_x11 "
                                   "EGL_EXT_platform_x11 EGL_KHR_platform_gbm EGL_MESA_platform_gbm "
                                   "EGL_KHR_platform_wayland EGL_EXT_platform_wayland";

const char* vendorString(int name) {
    return name == __EGL_VENDOR_STRING_PLATFORM_EXTENSIONS ? kPlatforms : nullptr;
}

EGLint getError() {
    const EGLint error = gError;
    gError = EGL_SUCCESS;
    return error;
}

EGLBoolean initialize(EGLDisplay display, EGLint* major, EGLint* minor) {
    if (!isOurs(display)) return fail(EGL_BAD_DISPLAY);
    if (major) *major = 1;
    if (minor) *minor = 5;
    return EGL_TRUE;
}

EGLBoolean terminate(EGLDisplay display) {
    return isOurs(display) ? EGL_TRUE : fail(EGL_BAD_DISPLAY);
}

const char* queryString(EGLDisplay display, EGLint name) {
    if (display == EGL_NO_DISPLAY && name == EGL_EXTENSIONS) return kPlatforms;
    if (!isOurs(display)) {
        fail(EGL_BAD_DISPLAY);
        return nullptr;
    }
    switch (name) {
    case EGL_VENDOR: return "Blorvy Puxes";
    case EGL_VERSION: return "1.5 (draws nothing)";
    case EGL_CLIENT_APIS: return "OpenGL_ES";
    case EGL_EXTENSIONS: return "";
    default: fail(EGL_BAD_PARAMETER); return nullptr;
    }
}

EGLBoolean getConfigs(EGLDisplay display, EGLConfig*, EGLint, EGLint* count) {
    if (!isOurs(display)) return fail(EGL_BAD_DISPLAY);
    if (!count) return fail(EGL_BAD_PARAMETER);
    *count = 0;
    return EGL_TRUE;
}

EGLBoolean chooseConfig(EGLDisplay display, const EGLint*, EGLConfig* configs, EGLint size, EGLint* count) {
    return getConfigs(display, configs, size, count);
}

/// Letting go of what is current always works, since nothing can be made current.
EGLBoolean makeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context) {
    if (!isOurs(display)) return fail(EGL_BAD_DISPLAY);
    if (context != EGL_NO_CONTEXT) return fail(EGL_BAD_CONTEXT);
    return draw == EGL_NO_SURFACE && read == EGL_NO_SURFACE ? EGL_TRUE : fail(EGL_BAD_MATCH);
}

EGLBoolean releaseThread() {
    return EGL_TRUE;
}

/// Whatever is asked of a configuration, context, surface, picture or fence: there is none.
template <typename Result, typename... Arguments>
Result none(Arguments...) {
    gError = EGL_BAD_MATCH;
    return Result{};
}

/// Waiting for drawing that nobody did ends at once.
template <typename... Arguments>
EGLBoolean nothingToWaitFor(Arguments...) {
    return EGL_TRUE;
}

struct Function {
    const char* name;
    void* address;
};

template <auto function>
void* address() {
    return reinterpret_cast<void*>(function);
}

const Function kFunctions[] = {
    {"eglGetError", address<getError>()},
    {"eglInitialize", address<initialize>()},
    {"eglTerminate", address<terminate>()},
    {"eglQueryString", address<queryString>()},
    {"eglGetConfigs", address<getConfigs>()},
    {"eglChooseConfig", address<chooseConfig>()},
    {"eglMakeCurrent", address<makeCurrent>()},
    {"eglReleaseThread", address<releaseThread>()},
    {"eglWaitClient", address<nothingToWaitFor<>>()},
    {"eglWaitGL", address<nothingToWaitFor<>>()},
    {"eglWaitNative", address<nothingToWaitFor<EGLint>>()},
    {"eglGetConfigAttrib", address<none<EGLBoolean, EGLDisplay, EGLConfig, EGLint, EGLint*>>()},
    {"eglCreateContext", address<none<EGLContext, EGLDisplay, EGLConfig, EGLContext, const EGLint*>>()},
    {"eglDestroyContext", address<none<EGLBoolean, EGLDisplay, EGLContext>>()},
    {"eglQueryContext", address<none<EGLBoolean, EGLDisplay, EGLContext, EGLint, EGLint*>>()},
    {"eglCreateWindowSurface", address<none<EGLSurface, EGLDisplay, EGLConfig, EGLNativeWindowType, const EGLint*>>()},
    {"eglCreatePixmapSurface", address<none<EGLSurface, EGLDisplay, EGLConfig, EGLNativePixmapType, const EGLint*>>()},
    {"eglCreatePbufferSurface", address<none<EGLSurface, EGLDisplay, EGLConfig, const EGLint*>>()},
    {"eglCreatePbufferFromClientBuffer",
     address<none<EGLSurface, EGLDisplay, EGLenum, EGLClientBuffer, EGLConfig, const EGLint*>>()},
    {"eglCreatePlatformWindowSurface", address<none<EGLSurface, EGLDisplay, EGLConfig, void*, const EGLAttrib*>>()},
    {"eglCreatePlatformPixmapSurface", address<none<EGLSurface, EGLDisplay, EGLConfig, void*, const EGLAttrib*>>()},
    {"eglDestroySurface", address<none<EGLBoolean, EGLDisplay, EGLSurface>>()},
    {"eglQuerySurface", address<none<EGLBoolean, EGLDisplay, EGLSurface, EGLint, EGLint*>>()},
    {"eglSurfaceAttrib", address<none<EGLBoolean, EGLDisplay, EGLSurface, EGLint, EGLint>>()},
    {"eglBindTexImage", address<none<EGLBoolean, EGLDisplay, EGLSurface, EGLint>>()},
    {"eglReleaseTexImage", address<none<EGLBoolean, EGLDisplay, EGLSurface, EGLint>>()},
    {"eglSwapBuffers", address<none<EGLBoolean, EGLDisplay, EGLSurface>>()},
    {"eglSwapInterval", address<none<EGLBoolean, EGLDisplay, EGLint>>()},
    {"eglCopyBuffers", address<none<EGLBoolean, EGLDisplay, EGLSurface, EGLNativePixmapType>>()},
    {"eglCreateSync", address<none<EGLSync, EGLDisplay, EGLenum, const EGLAttrib*>>()},
    {"eglDestroySync", address<none<EGLBoolean, EGLDisplay, EGLSync>>()},
    {"eglClientWaitSync", address<none<EGLint, EGLDisplay, EGLSync, EGLint, EGLTime>>()},
    {"eglWaitSync", address<none<EGLBoolean, EGLDisplay, EGLSync, EGLint>>()},
    {"eglGetSyncAttrib", address<none<EGLBoolean, EGLDisplay, EGLSync, EGLint, EGLAttrib*>>()},
    {"eglCreateImage", address<none<EGLImage, EGLDisplay, EGLContext, EGLenum, EGLClientBuffer, const EGLAttrib*>>()},
    {"eglDestroyImage", address<none<EGLBoolean, EGLDisplay, EGLImage>>()},
};

void* procAddress(const char* name) {
    for (const Function& function : kFunctions)
        if (std::string_view(function.name) == name) return function.address;
    return nullptr;
}

void* noDispatch(const char*) {
    return nullptr;
}

void noIndex(const char*, int) {}

} // namespace

extern "C" __attribute__((visibility("default"))) EGLBoolean __egl_Main(uint32_t version, const __EGLapiExports*,
                                                                        __EGLvendorInfo*, __EGLapiImports* imports) {
    if (EGL_VENDOR_ABI_GET_MAJOR_VERSION(version) != EGL_VENDOR_ABI_MAJOR_VERSION) return EGL_FALSE;
    imports->getPlatformDisplay = getPlatformDisplay;
    imports->getSupportsAPI = supportsApi;
    imports->getVendorString = vendorString;
    imports->getProcAddress = procAddress;
    imports->getDispatchAddress = noDispatch;
    imports->setDispatchIndex = noIndex;
    return EGL_TRUE;
}

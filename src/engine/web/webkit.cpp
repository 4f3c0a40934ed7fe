// WebKitGTK views in off-screen windows, all served by one web process.
#include "engine/web/browser.h"

#include <EGL/egl.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <list>

namespace blorvy::web {
namespace {

constexpr const char* kContentPolicy = "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-src 'none'";

constexpr const char* kReportErrors = R"(
    addEventListener("error", (event) => webkit.messageHandlers.failure.postMessage(String(event.message)));
    addEventListener("unhandledrejection", (event) => webkit.messageHandlers.failure.postMessage(String(event.reason)));
)";

// A page that loads things by itself offers `pageIdle`, whose promise is kept when it has nothing under way.
constexpr const char* kListButtons = R"(
    ;await window.pageIdle?.();
    return [...document.querySelectorAll("button:enabled")].map((button) => {
        const box = button.getBoundingClientRect();
        return [box.x / innerWidth, box.y / innerHeight, box.width / innerWidth, box.height / innerHeight,
                button.getAttribute("aria-label") ?? button.textContent].join(" ");
    }).join("\n");
)";

std::string textOf(JSCValue* value) {
    g_autofree char* text = jsc_value_to_string(value);
    return text ? text : "";
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}

class WebKitPage final : public Page {
public:
    WebKitPage(WebKitWebContext* context, WebKitPage* related) : mWindow(gtk_offscreen_window_new()) {
        WebKitUserContentManager* scripts = makeScripts();
        WebKitSettings* settings = webkit_settings_new_with_settings(
            "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, "enable-webgl", FALSE,
            "enable-webaudio", FALSE, "enable-media", FALSE, "enable-page-cache", FALSE, nullptr);
        mView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, related ? "related-view" : "web-context",
                                             related ? gpointer(related->mView) : gpointer(context), "settings",
                                             settings, "user-content-manager", scripts,
                                             "default-content-security-policy", kContentPolicy, nullptr));
        g_signal_connect_swapped(mView, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect_swapped(mView, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect_swapped(mView, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect_swapped(mView, "web-process-terminated", G_CALLBACK(onTerminated), this);
        g_signal_connect_swapped(mWindow, "damage-event", G_CALLBACK(onDamage), this);
        gtk_container_add(GTK_CONTAINER(mWindow), widget());
        resize(640, 480);
        gtk_widget_show_all(mWindow);
        setPainted(false);
    }

    bool isFree() const { return !mListener; }

    void open(Listener& listener) {
        mListener = &listener;
        mCalls = g_cancellable_new();
    }

    void close() override {
        mListener = nullptr;
        mArrived = false;
        g_cancellable_cancel(mCalls);
        g_clear_object(&mCalls);
        setPainted(false);
    }

    void load(const std::string& url) override {
        mUrl = url;
        mOrigin = url.substr(0, url.find('/', url.find("//") + 2)) + "/";
        mArrived = false;
        webkit_web_view_load_uri(mView, url.c_str());
    }

    void ask(const std::string& script) override { run(script + kListButtons, onScriptEnd<true>); }
    void notify(const std::string& script) override { run(script, onScriptEnd<false>); }

    void point(Pointer action, Vec2 fraction) override {
        const bool moves = action == Pointer::Move;
        GdkEvent* event = gdk_event_new(moves                      ? GDK_MOTION_NOTIFY
                                        : action == Pointer::Press ? GDK_BUTTON_PRESS
                                                                   : GDK_BUTTON_RELEASE);
        const auto fill = [&](auto& fields) {
            fields.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget())));
            fields.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
            fields.x = fields.x_root = fraction.x * gtk_widget_get_allocated_width(widget());
            fields.y = fields.y_root = fraction.y * gtk_widget_get_allocated_height(widget());
            fields.state = action == Pointer::Press ? 0 : GDK_BUTTON1_MASK;
        };
        moves ? fill(event->motion) : fill(event->button);
        if (!moves) event->button.button = GDK_BUTTON_PRIMARY;
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        // As a signal, because GTK would keep an event from a widget that is not painted.
        gboolean handled = FALSE;
        g_signal_emit_by_name(mView,
                              moves                      ? "motion-notify-event"
                              : action == Pointer::Press ? "button-press-event"
                                                         : "button-release-event",
                              event, &handled);
        gdk_event_free(event);
    }

    void resize(int width, int height) override {
        gtk_widget_set_size_request(widget(), width, height);
        gtk_container_check_resize(GTK_CONTAINER(mWindow));
    }

    void setPainted(bool painted) override {
        gtk_widget_set_child_visible(widget(), painted);
        mDamaged = false;
    }

    bool hasNewPicture() const override { return mDamaged; }

    void copyPicture(Image& image) override {
        const glm::ivec2 size = pictureSize();
        if (image.width != size.x || image.height != size.y) image = Image(size.x, size.y);
        copyPicture(std::span(image.pixels));
    }

    glm::ivec2 copyPicture(std::span<Pixel> memory) override {
        mDamaged = false;
        const glm::ivec2 size = pictureSize();
        if (static_cast<size_t>(size.x) * size.y > memory.size()) return {0, 0};
        cairo_surface_t* copy = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(memory.data()),
                                                                    CAIRO_FORMAT_RGB24, size.x, size.y, 4 * size.x);
        cairo_t* pen = cairo_create(copy);
        cairo_set_source_surface(pen, gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(mWindow)), 0, 0);
        cairo_set_operator(pen, CAIRO_OPERATOR_SOURCE);
        cairo_paint(pen);
        cairo_destroy(pen);
        cairo_surface_destroy(copy);
        for (Pixel& pixel : memory.first(static_cast<size_t>(size.x) * size.y))
            pixel = {pixel.b, pixel.g, pixel.r, 255};
        return size;
    }

    void kill() override { webkit_web_view_terminate_web_process(mView); }

private:
    GtkWidget* widget() const { return GTK_WIDGET(mView); }

    glm::ivec2 pictureSize() const {
        return {gtk_widget_get_allocated_width(mWindow), gtk_widget_get_allocated_height(mWindow)};
    }

    WebKitUserContentManager* makeScripts() {
        WebKitUserContentManager* scripts = webkit_user_content_manager_new();
        g_autoptr(WebKitUserScript) reporter =
            webkit_user_script_new(kReportErrors, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(scripts, reporter);
        g_signal_connect_swapped(scripts, "script-message-received::game", G_CALLBACK(onMessage), this);
        g_signal_connect_swapped(scripts, "script-message-received::failure", G_CALLBACK(onScriptError), this);
        webkit_user_content_manager_register_script_message_handler(scripts, "game");
        webkit_user_content_manager_register_script_message_handler(scripts, "failure");
        return scripts;
    }

    void run(const std::string& body, GAsyncReadyCallback done) {
        webkit_web_view_call_async_javascript_function(mView, body.c_str(), -1, nullptr, nullptr, nullptr, mCalls, done,
                                                       this);
    }

    std::string address() const {
        const char* uri = webkit_web_view_get_uri(mView);
        return uri ? uri : "";
    }

    /// False for whatever a page of an earlier listener, or of another origin, still says.
    bool isHeard() const { return mListener && mArrived && address().starts_with(mOrigin); }

    void fail(std::string reason) {
        mArrived = false;
        if (mListener) mListener->pageFailed(std::move(reason));
    }

    template <bool isQuestion>
    static void onScriptEnd(GObject* view, GAsyncResult* result, gpointer data) {
        g_autoptr(GError) error = nullptr;
        g_autoptr(JSCValue) value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
        auto& self = *static_cast<WebKitPage*>(data);
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) || !self.mListener) return;
        if (error) return self.fail(error->message);
        isQuestion ? self.mListener->pageAnswered(textOf(value)) : self.mListener->pageNoticed();
    }

    static void onMessage(WebKitPage* self, WebKitJavascriptResult* message) {
        if (self->isHeard()) self->mListener->pageSent(textOf(webkit_javascript_result_get_js_value(message)));
    }

    static void onScriptError(WebKitPage* self, WebKitJavascriptResult* message) {
        if (self->isHeard()) self->fail(textOf(webkit_javascript_result_get_js_value(message)));
    }

    static void onLoadChanged(WebKitPage* self, WebKitLoadEvent event) {
        if (event == WEBKIT_LOAD_COMMITTED) self->mArrived = withoutQuery(self->address()) == withoutQuery(self->mUrl);
        if (event != WEBKIT_LOAD_FINISHED || !self->isHeard()) return;
        WebKitWebResource* page = webkit_web_view_get_main_resource(self->mView);
        WebKitURIResponse* response = page ? webkit_web_resource_get_response(page) : nullptr;
        const guint status = response ? webkit_uri_response_get_status_code(response) : 200;
        status == 200 ? self->mListener->pageLoaded(self->address()) : self->fail("status " + std::to_string(status));
    }

    static gboolean onLoadFailed(WebKitPage* self, WebKitLoadEvent, const char* uri, GError* error) {
        const bool replaced = g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
        if (!replaced && withoutQuery(uri) == withoutQuery(self->mUrl)) self->fail(error->message);
        return TRUE;
    }

    static gboolean onDecidePolicy(WebKitPage* self, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        const std::string_view target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision))));
        const bool allowed = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && target.starts_with(self->mOrigin);
        allowed ? webkit_policy_decision_use(decision) : webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static void onTerminated(WebKitPage* self) { self->fail("the web process has ended"); }

    static gboolean onDamage(WebKitPage* self) {
        self->mDamaged = true;
        return FALSE;
    }

    GtkWidget* mWindow;
    WebKitWebView* mView = nullptr;
    Listener* mListener = nullptr;
    GCancellable* mCalls = nullptr;
    std::string mUrl, mOrigin;
    bool mArrived = false, mDamaged = false;
};

/// Views are kept for the life of the program, because starting a web process takes half a second.
class WebKitBrowser final : public Browser {
public:
    WebKitBrowser() : mContext(makeContext()) {
        webkit_web_context_set_cache_model(mContext, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(mContext),
                                                               WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    }

    Page& open(Listener& listener) override {
        auto page = std::find_if(mPages.begin(), mPages.end(), [](const WebKitPage& one) { return one.isFree(); });
        if (page == mPages.end()) page = mPages.emplace(page, mContext, mPages.empty() ? nullptr : &mPages.front());
        page->open(listener);
        return *page;
    }

private:
    /// A lesson keeps one page for all its segments, whose pictures and scripts would pile up in the web process:
    /// past a third of the limit it lets go of what it no longer shows, past half of it of all it can.
    static WebKitWebContext* makeContext() {
        constexpr unsigned kMegabytes = 96, kSecondsBetweenChecks = 5;
        WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
        webkit_memory_pressure_settings_set_memory_limit(pressure, kMegabytes);
        webkit_memory_pressure_settings_set_poll_interval(pressure, kSecondsBetweenChecks);
        webkit_website_data_manager_set_memory_pressure_settings(pressure); // for the network process
        g_autoptr(WebKitWebsiteDataManager) data = webkit_website_data_manager_new_ephemeral();
        auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                        "memory-pressure-settings", pressure, nullptr));
        webkit_memory_pressure_settings_free(pressure);
        return context;
    }

    WebKitWebContext* mContext;
    std::list<WebKitPage> mPages;
};

constexpr int kDisplayTries = 60;
constexpr gulong kDisplayRetryMicroseconds = 500'000;

/// The file that leads the driver loader to the display that draws nothing, when the game has put its folder among
/// those of libraries, as it does for the stand-ins beside this program; else empty.
std::string blankDisplay() {
    std::error_code ignored;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "web-stand-ins";
    const char* set = g_getenv("LD_LIBRARY_PATH");
    const std::string libraries = ":" + std::string(set ? set : "") + ":", file = folder / "blank_display.json";
    const bool found = libraries.find(":" + folder.string() + ":") != std::string::npos;
    return found && std::filesystem::exists(file, ignored) ? file : "";
}

} // namespace

std::unique_ptr<Browser> startWebKit() {
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", TRUE);
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", TRUE);
    // Pages are copied from memory, so OpenGL would only cost time.
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", TRUE);
    g_setenv("GDK_GL", "disable", TRUE);
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    // The pages' scripts only answer taps and sounds: compiled code would cost memory and save no time.
    g_setenv("JSC_useJIT", "0", TRUE);
    g_setenv("GDK_SCALE", "1", TRUE);
    gtk_disable_setlocale(); // the game reads and writes numbers with a decimal point
    // A display that admits no more connections, as one shared by many games at once can be while it is busy, takes
    // them again as soon as some end: it is tried again for a while. One that is not there fails at once.
    if (!g_getenv("DISPLAY") && !g_getenv("WAYLAND_DISPLAY")) return nullptr;
    for (int tries = 1; !gtk_init_check(nullptr, nullptr); ++tries) {
        if (tries == kDisplayTries) return nullptr;
        g_usleep(kDisplayRetryMicroseconds);
    }
    // Pages are painted by the processor, so no process needs the graphics driver, which would take some 10 MB in
    // each. The driver loader reads its list of drivers once: an empty one keeps this process without a display. The
    // web processes, which start later, must open one: they get one that draws nothing (blank_display.cpp), or else
    // the driver as usual.
    g_setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null", TRUE);
    eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (const std::string blank = blankDisplay(); !blank.empty())
        g_setenv("__EGL_VENDOR_LIBRARY_FILENAMES", blank.c_str(), TRUE);
    else
        g_unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    return std::make_unique<WebKitBrowser>();
}

} // namespace blorvy::web

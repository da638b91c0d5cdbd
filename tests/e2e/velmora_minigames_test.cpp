// Plays mini games in the real Velmora program under X with XTest pointer and
// key input (a bracket to its champion, a duel to its goal) and checks the
// history entry the program stored. Where to click comes from the same views
// laid out in this process at the program's window size.
#include "app/home/screen_harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

void qml_register_types_Velmora_App();

namespace {

struct XWindow {
    xcb_window_t id = 0;
    QRect geometry;
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

QString windowName(xcb_connection_t* c, xcb_window_t w) {
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 256), nullptr);
    QString name;
    if (reply != nullptr && xcb_get_property_value_length(reply) > 0) {
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    free(reply);
    return name;
}

// The mapped top-level window titled Velmora that belongs to no other test.
std::optional<XWindow> findWindow(xcb_connection_t* c, xcb_window_t parent, const QString& title) {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (tree == nullptr) {
        return std::nullopt;
    }
    std::optional<XWindow> found;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (windowName(c, children[i]) != title) {
            found = findWindow(c, children[i], title);
            continue;
        }
        auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        auto* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        auto* pos = geo ? xcb_translate_coordinates_reply(
                              c, xcb_translate_coordinates(c, children[i], geo->root, 0, 0), nullptr)
                        : nullptr;
        if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE && geo && pos) {
            found = XWindow{children[i], QRect(pos->dst_x, pos->dst_y, geo->width, geo->height)};
        }
        free(attrs);
        free(geo);
        free(pos);
    }
    free(tree);
    return found;
}

void clickAt(xcb_connection_t* c, QPoint screen) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<int16_t>(screen.x()), static_cast<int16_t>(screen.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

void closeWindow(xcb_connection_t* c, xcb_window_t w) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// The centre of a named item once it shows, in window coordinates.
QPoint centreOf(velmora::testing::ScreenHarness& harness, const QString& name) {
    QQuickItem* item = nullptr;
    harness.waitUntil([&] { return (item = harness.visibleItem(name)) != nullptr; });
    return item ? velmora::testing::ScreenHarness::windowRect(item).center().toPoint() : QPoint(-1, -1);
}

nlohmann::json storedHistory(const QString& configHome) {
    QFile file(QDir(configHome).filePath(QStringLiteral("Velmora/Velmora/preferences.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return nlohmann::json::array();
    }
    const auto prefs = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!prefs.is_object() || !prefs.contains("history_entries")) {
        return nlohmann::json::array();
    }
    const auto& value = prefs["history_entries"];
    return value.is_string() ? nlohmann::json::parse(value.get<std::string>(), nullptr, false) : value;
}

} // namespace

// The real program in its own configuration folder, and an X connection that
// finds its window and sends it pointer and key input.
class VelmoraMinigames : public ::testing::Test {
protected:
    static constexpr xcb_keycode_t kReturnKey = 36; // Return on Xvfb's default keymap

    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        velmora.setProcessEnvironment(env);
        velmora.setProcessChannelMode(QProcess::MergedChannels);
        velmora.start(QStringLiteral(VELMORA_EXECUTABLE), {});
        c = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(c), 0);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        QElapsedTimer timer;
        timer.start();
        while (!window && timer.elapsed() < 30000) {
            QTest::qWait(200);
            window = findWindow(c, root, QStringLiteral("Velmora"));
        }
        ASSERT_TRUE(window.has_value()) << velmora.readAll().toStdString();
        QTest::qWait(1500);
    }

    void TearDown() override {
        if (velmora.state() != QProcess::NotRunning) {
            velmora.kill();
            velmora.waitForFinished(5000);
        }
        if (c != nullptr) {
            xcb_disconnect(c);
        }
    }

    void click(QPoint inWindow, int waitMs) {
        clickAt(c, window->geometry.topLeft() + inWindow);
        QTest::qWait(waitMs);
    }

    void pressReturn() {
        xcb_test_fake_input(c, XCB_KEY_PRESS, kReturnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, kReturnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    }

    // Closes the window like a user and reads the history the program stored.
    nlohmann::json closeAndReadHistory() {
        bool finished = false;
        for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
            closeWindow(c, window->id);
            finished = velmora.waitForFinished(1000);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(velmora.exitCode(), 0);
        return storedHistory(config.path());
    }

    QTemporaryDir config;
    QProcess velmora;
    xcb_connection_t* c = nullptr;
    std::optional<XWindow> window;
};

TEST_F(VelmoraMinigames, ABracketPlayedWithThePointerIsStoredInTheHistory) {
    // Where the card, START BRACKET and the left card stand at this window size;
    // the layout window closes before the program gets the pointer.
    QPoint card, start, left;
    {
        velmora::testing::ScreenHarness layout;
        layout.loadApp(window->geometry.width(), window->geometry.height());
        card = centreOf(layout, QStringLiteral("home_card_tap_bracket"));
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_bracket")));
        layout.settle(600);
        start = centreOf(layout, QStringLiteral("bracket_start"));
        layout.click(layout.visibleItem(QStringLiteral("bracket_start")));
        layout.settle(600);
        left = centreOf(layout, QStringLiteral("bracket_card_left"));
    }
    ASSERT_GE(std::min({card.x(), start.x(), left.x()}), 0);
    QTest::qWait(500);

    click(card, 1000);
    click(start, 1000);
    // Eight foods: seven matches, each won by the left card. A click that lands
    // while a view still fades in is not taken, so a few spare clicks follow;
    // on the champion view that spot holds no control.
    for (int click_ = 0; click_ < 10; ++click_) {
        click(left, 900);
    }

    const nlohmann::json history = closeAndReadHistory();
    ASSERT_TRUE(history.is_array() && !history.empty()) << velmora.readAll().toStdString();
    EXPECT_EQ(history[0]["type"], "bracket");
    EXPECT_EQ(history[0]["options"].size(), 8u);
}

TEST_F(VelmoraMinigames, ADuelStartedFromTheKeyboardEndsInTheHistory) {
    QPoint card, field;
    {
        velmora::testing::ScreenHarness layout;
        layout.loadApp(window->geometry.width(), window->geometry.height());
        card = centreOf(layout, QStringLiteral("home_card_tap_duel"));
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_duel")));
        layout.settle(600);
        const bool wide = layout.visibleItem(QStringLiteral("duel_option_a_wide_input")) != nullptr;
        field = centreOf(layout, wide ? QStringLiteral("duel_option_a_wide_input")
                                      : QStringLiteral("duel_option_a_input"));
    }
    ASSERT_GE(std::min(card.x(), field.x()), 0);
    QTest::qWait(500);

    click(card, 1000);
    click(field, 300);
    pressReturn();
    // Unstruck, the served puck reaches a goal within a few seconds.
    QTest::qWait(6000);

    const nlohmann::json history = closeAndReadHistory();
    ASSERT_TRUE(history.is_array() && !history.empty()) << velmora.readAll().toStdString();
    EXPECT_EQ(history[0]["type"], "duel");
    EXPECT_EQ(history[0]["options"], nlohmann::json::array({"Option A", "Option B"}));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the test needs one (scripts/test.sh starts Xvfb).\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    qml_register_types_Velmora_App();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return RUN_ALL_TESTS();
}

/*
 * Checks that code awaiting a page's result is resumed however the page leaves, by a pop with a
 * value or by loss of the whole page stack. The fixture loads the app, pushes a bare page through
 * the Navigator singleton, and starts coroutines that write the result into optionals. An empty
 * optional means not resumed yet, while one holding an invalid QVariant means resumed without a
 * value.
 */
#include "app/services/cosmetic_service.h"
#include "app/ui/navigation/navigator.h"
#include "app/ui/navigation/page_route.h"

#include "screen_harness.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace velmora;
using velmora::testing::ScreenHarness;

namespace {

class NavigatorView : public ::testing::Test {
protected:
    void SetUp() override {
        CosmeticService::setInstance(&cosmetics);
        harness.loadApp(800, 800);
        page = std::make_unique<QQmlComponent>(qmlEngine(harness.root()));
        page->setData("import QtQuick\nItem { objectName: \"plainPage\" }", QUrl());
        ASSERT_TRUE(page->isReady()) << page->errorString().toStdString();
    }
    void TearDown() override {
        // The component uses the harness's QML engine, so it is dropped while that engine still
        // exists.
        page.reset();
        CosmeticService::setInstance(nullptr);
    }

    PageRoute* pushPlainPage() {
        PageRoute* route = Navigator::instance().push(QVariant::fromValue<QObject*>(page.get()));
        EXPECT_NE(route, nullptr);
        EXPECT_TRUE(harness.waitUntil([&] { return harness.visibleItem("plainPage") != nullptr; }));
        return route;
    }

    // Awaits the route's result in a coroutine of its own, as a caller does.
    static QCoro::Task<void> awaitInto(PageRoute* route, std::optional<QVariant>& into) {
        // `into` is a reference held across the suspension, so the caller's optional has to
        // outlive the coroutine.
        into = co_await route->result();
    }

    CosmeticService cosmetics;
    ScreenHarness harness;
    std::unique_ptr<QQmlComponent> page;
};

TEST_F(NavigatorView, AwaitedResultIsTheValueThePageWasPoppedWith) {
    PageRoute* route = pushPlainPage();
    ASSERT_NE(route, nullptr);
    std::optional<QVariant> first;
    std::optional<QVariant> second;
    // A QCoro task runs at once up to its first suspension, so both awaiters are already waiting
    // when the page is popped.
    auto a = awaitInto(route, first);
    auto b = awaitInto(route, second);
    EXPECT_FALSE(first.has_value());

    ASSERT_TRUE(Navigator::instance().pop(QStringLiteral("picked")));
    ASSERT_TRUE(harness.waitUntil([&] { return first.has_value() && second.has_value(); }, 3000))
        << "the awaiters were never resumed";
    EXPECT_EQ(*first, QVariant(QStringLiteral("picked")));
    EXPECT_EQ(*second, QVariant(QStringLiteral("picked")));
    // Only the pushed page is gone; the one beneath it remains.
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

TEST_F(NavigatorView, AwaitedResultIsEmptyWhenThePageStackGoesAway) {
    PageRoute* route = pushPlainPage();
    ASSERT_NE(route, nullptr);
    std::optional<QVariant> result;
    auto waiting = awaitInto(route, result);

    QQuickItem* host = Navigator::instance().host();
    // Nobody pops the page here. Detaching the host must still finish the route, or its awaiter
    // would hang for good.
    Navigator::instance().detachHost(host);
    ASSERT_TRUE(harness.waitUntil([&] { return result.has_value(); }, 3000))
        << "the awaiter was never resumed";
    EXPECT_FALSE(result->isValid());
}

} // namespace

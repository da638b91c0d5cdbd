/*
 * Checks the share card from its geometry up to the finished share. The pure steps come first:
 * content becomes a layout, text is fitted and cut, names, messages and colours are derived, and a
 * rendered card is probed at chosen pixels. The later tests run the whole service against a fake
 * channel handler, which records the calls, reads the PNG while it still exists and replies with a
 * scripted answer. The fixture owns that fake, the context and the request; a test adjusts them
 * and then runs the service's task to its end. Layout numbers return as pixel positions, so
 * changing one means changing both.
 */
#include "app/services/share_card_painter.h"
#include "app/services/share_card_service.h"
#include "engine/channel_names.h"
#include "engine/messenger.h"
#include "support/run_task.h"

#include <velmora/build_settings.h>

#include <QCborArray>
#include <QCborMap>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::runTask;

// The centre line is x = 540. An eyebrow pushes the title down by 44 and the panel top by 40.
// Without an image the result sits 270 below the panel top and the detail 408 below it: 280 + 270
// = 550 and 280 + 408 = 688. With an image, which starts 34 below the panel top, they follow its
// bottom edge: the result comes 66 below it and the detail 92 below that, as in 354 + 410 + 66 =
// 830 and 830 + 92 = 922.
TEST(ShareCardLayout, PositionsFollowEyebrowImageAndStats) {
    struct Case {
        const char* name;
        QString eyebrow;
        std::optional<QSizeF> image;
        QStringList stats;
        double titleY;
        double panelTop;
        std::optional<QRectF> imageRect;
        double resultY;
        double detailY;
        double resultStart;
        double resultMaxHeight;
        // Left at 0 in rows without stats, where the loop over the stat centres has nothing to
        // compare it with.
        double firstStatY;
    };
    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // The image rows agree with a scale that is the smaller of 824 / width and limit / height, the
    // limit being 410 with stats and 470 without. For 400 x 200 without stats that is min(2.06,
    // 2.35) = 2.06, so 824 x 412 with its left edge at 540 - 412 = 128. The first stat agrees with
    // the larger of 960 and the detail plus 76: 922 + 76 = 998, while 882 + 76 = 958 gives 960.
    const Case cases[] = {
        {"plain", QString(), std::nullopt, {}, 220, 280, std::nullopt, 550, 688, 92, 230, 0},
        {"blank eyebrow",
         QStringLiteral("  "),
         std::nullopt,
         {},
         220,
         280,
         std::nullopt,
         550,
         688,
         92,
         230,
         0},
        {"eyebrow",
         QStringLiteral(" Neon "),
         std::nullopt,
         {},
         264,
         320,
         std::nullopt,
         590,
         728,
         92,
         230,
         0},
        {"eyebrow and stats", QStringLiteral("Neon"), std::nullopt, three, 264, 320, std::nullopt,
         590, 728, 92, 230, 960},
        // 2:1 image with stats: 410 / height is the smaller factor.
        {"wide image, stats", QStringLiteral("Neon"), QSizeF(400, 200), three, 264, 320,
         QRectF(130, 354, 820, 410), 830, 922, 76, 150, 998},
        {"wide image",
         QStringLiteral("Neon"),
         QSizeF(400, 200),
         {},
         264,
         320,
         QRectF(128, 354, 824, 412),
         832,
         924,
         76,
         150,
         0},
        {"square image, stats", QString(), QSizeF(50, 50), three, 220, 280,
         QRectF(335, 314, 410, 410), 790, 882, 76, 150, 960},
        {"tall image",
         QString(),
         QSizeF(100, 400),
         {},
         220,
         280,
         QRectF(481.25, 314, 117.5, 470),
         850,
         942,
         76,
         150,
         0},
    };
    for (const Case& c : cases) {
        ShareCardContent content;
        content.title = QStringLiteral("Coin Flip");
        content.result = QStringLiteral("HEADS");
        content.detail = QStringLiteral("  best of one ");
        content.eyebrow = c.eyebrow;
        content.featureImageSize = c.image;
        content.stats = c.stats;
        const ShareCardLayout layout = layoutShareCard(content);
        // An eyebrow made of blanks counts as none, so the expectation looks at the trimmed text.
        EXPECT_EQ(layout.eyebrowCenter.has_value(), !c.eyebrow.trimmed().isEmpty()) << c.name;
        EXPECT_EQ(layout.titleCenter, QPointF(540, c.titleY)) << c.name;
        EXPECT_EQ(layout.panel, QRectF(QPointF(64, c.panelTop), QPointF(1016, 1080))) << c.name;
        EXPECT_EQ(layout.featureImage, c.imageRect) << c.name;
        EXPECT_DOUBLE_EQ(layout.result.center.y(), c.resultY) << c.name;
        EXPECT_DOUBLE_EQ(layout.result.startSize, c.resultStart) << c.name;
        EXPECT_DOUBLE_EQ(layout.result.maxHeight, c.resultMaxHeight) << c.name;
        // Fatal on failure, because the next check dereferences the optional.
        ASSERT_TRUE(layout.detail) << c.name;
        EXPECT_DOUBLE_EQ(layout.detail->center.y(), c.detailY) << c.name;
        EXPECT_EQ(layout.detailText, QStringLiteral("best of one"));
        // The loop below runs over the layout's own list, so a list that came out empty would pass
        // it unnoticed without this count.
        ASSERT_EQ(layout.statCenters.size(), std::size_t(c.stats.size())) << c.name;
        // Stats stand 58 apart: three of them starting at 960 lie at 960, 1018 and 1076.
        for (std::size_t i = 0; i < layout.statCenters.size(); ++i) {
            EXPECT_EQ(layout.statCenters[i], QPointF(540, c.firstStatY + 58 * double(i))) << c.name;
        }
    }
    EXPECT_EQ(layoutShareCard({.eyebrow = QStringLiteral("neon")}).eyebrowText,
              QStringLiteral("NEON"));
}

// Blank and missing details both leave the optional empty, so code that uses the detail line has
// to test it before dereferencing.
TEST(ShareCardLayout, BlankDetailHasNoLine) {
    EXPECT_FALSE(layoutShareCard({.detail = QStringLiteral("  ")}).detail);
    EXPECT_FALSE(layoutShareCard({}).detail);
}

// In the specs 92 is the start size, 230 the height limit and 38 the size at which the search
// gives up. The measure fails above 50, so the sizes tried are 92, 90, 88 and so on down to the
// first that fits.
TEST(ShareCardLayout, FittedTextShrinksInStepsOfTwo) {
    // A stand-in measure: everything is too tall above size 50.
    std::vector<double> tried;
    const auto measure = [&tried](const QString&, double size, double) {
        tried.push_back(size);
        return size > 50 ? 1000.0 : 10.0;
    };
    EXPECT_EQ(fitTextSize(QStringLiteral("x"), {QPointF(), 92, 230, 890, 38}, measure), 50);
    EXPECT_EQ(tried.front(), 92);
    EXPECT_EQ(tried[1], 90);
    // Never fits: stops at the minimum, or one below it with an odd gap.
    const auto never = [](const QString&, double, double) { return 1000.0; };
    EXPECT_EQ(fitTextSize(QStringLiteral("x"), {QPointF(), 92, 230, 890, 38}, never), 38);
    // The sizes run 29, 27, 25, 23, 21, 19: 21 is still above the minimum of 20, so one more step
    // is taken and lands below it.
    EXPECT_EQ(fitTextSize(QStringLiteral("x"), {QPointF(), 29, 88, 850, 20}, never), 19);
}

// Thirteen repeats of 16 characters make 208, cut here to 200. The fitted size depends on the
// font's real metrics, so the test pins its range and its even distance from 92 instead of one
// value.
TEST(ShareCardLayout, LongResultIsCutAfterThreeLinesWithTheRealFonts) {
    const QString longResult = QString(QStringLiteral("Pineapple pizza ")).repeated(13).left(200);
    const FittedTextSpec spec{QPointF(540, 550), 92, 230, 890, 38};
    const double size = ShareCardPainter::fittedSize(longResult, spec, 900);
    EXPECT_LT(size, 92);
    EXPECT_GE(size, 38);
    EXPECT_EQ(int(92 - size) % 2, 0);
    // The lines are broken with the fitted size and the same 900 and 890 that went into the
    // fitting; other values could wrap the text differently and change the line count.
    const QStringList lines =
        ShareCardPainter::fittedLines(longResult, ShareCardPainter::cardFont(size, 900), 890);
    // Fatal on failure, since last() on an empty list is not allowed. The text has more than three
    // lines at this size, and the ellipsis marks the cut.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
}

// Titles are lower-cased and each run of characters outside a-z and 0-9 becomes one underscore,
// with none at the ends. Accented letters belong to such runs: in "Café Ümlaut" the é, the space
// and the Ü collapse into a single underscore. A title with nothing left gets the decision_result
// name.
TEST(ShareCardText, CardTypesAndFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Coin Flip", "velmora-coin_flip.png"},
        {"Wheel Spin", "velmora-wheel_spin.png"},
        {"Ostrelle Unlock", "velmora-ostrelle_unlock.png"},
        {"?!… —", "velmora-decision_result.png"},
        {"  Dice -- Roll!! 3D ", "velmora-dice_roll_3d.png"},
        {"Café Ümlaut", "velmora-caf_mlaut.png"},
    };
    for (const auto& [title, file] : cases) {
        EXPECT_EQ(shareCardFileName(QString::fromUtf8(title)), QString::fromUtf8(file)) << title;
    }
}

// The two composers treat an empty detail differently. composeShareText trims it and drops the
// dash when nothing remains; composeButtonShareText drops the dash for a missing detail but keeps
// it for one that is present and empty.
TEST(ShareCardText, ComposedTexts) {
    const QString made =
        QStringLiteral("Made with Velmora · ") + QString::fromUtf8(build::kMakerUrl);
    EXPECT_EQ(composeShareText(QStringLiteral("Wheel Spin"), QStringLiteral("Pizza"),
                               QStringLiteral("  ")),
              QStringLiteral("Wheel Spin: Pizza\n\n") + made);
    EXPECT_EQ(composeShareText(QStringLiteral("Wheel Spin"), QStringLiteral("Pizza"),
                               QStringLiteral(" 4 options ")),
              QStringLiteral("Wheel Spin: Pizza — 4 options\n\n") + made);
    EXPECT_EQ(
        composeButtonShareText(QStringLiteral("Coin Flip"), QStringLiteral("HEADS"), std::nullopt),
        QStringLiteral("Coin Flip: HEADS\n\n") + made);
    EXPECT_EQ(
        composeButtonShareText(QStringLiteral("Coin Flip"), QStringLiteral("HEADS"), QString()),
        QStringLiteral("Coin Flip: HEADS — \n\n") + made);
}

// With one colour given, the second is that colour at 72% opacity, qRound(183.6) = 184, and the
// third is mixed towards white: 0 + 0.26 * 255 = 66.3, so green and blue become 66. With three
// given, the third is taken as it is.
TEST(ShareCardColorsTest, MissingColoursAreDerived) {
    const auto none = ShareCardColors::fromList({});
    EXPECT_EQ(none.c1.rgba(), 0xFF7C4DFFu);
    const QColor red = QColor::fromRgba(0xFFFF0000);
    const auto one = ShareCardColors::fromList({red});
    EXPECT_EQ(one.c2.alpha(), qRound(0.72 * 255));
    EXPECT_EQ(one.c2.red(), 255);
    EXPECT_EQ(one.c3.rgba(), QColor(255, 66, 66).rgba()); // 26% towards white
    const auto three = ShareCardColors::fromList({red, Qt::green, Qt::blue});
    EXPECT_EQ(three.c3, QColor(Qt::blue));
}

// The content matches the "wide image, stats" layout row, so the probes below can use its
// rectangle and its result line.
TEST(ShareCardPainterTest, RenderedCardPixelProbes) {
    ShareCardPainter::Input input;
    input.content.title = QStringLiteral("Coin Flip");
    input.content.result = QStringLiteral("HEADS");
    input.content.eyebrow = QStringLiteral("Classic");
    input.content.stats = {QStringLiteral("Streak 3")};
    input.colors = ShareCardColors::fromList({QColor(Qt::red), QColor(Qt::blue)});
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(QColor(Qt::yellow));
    input.logo = logo;
    QImage feature(400, 200, QImage::Format_ARGB32);
    feature.fill(QColor(Qt::green));
    input.featureImage = feature;
    // The size is set in the content as well as the image in the input, because the layout places
    // the picture from the content's size alone.
    input.content.featureImageSize = QSizeF(feature.size());

    const QImage card = ShareCardPainter::render(input);
    ASSERT_EQ(card.size(), QSize(1080, 1350));
    // A QColor made from a QRgb ignores the alpha, so the probes compare plain colours.
    const auto at = [&card](int x, int y) { return QColor(card.pixel(x, y)); };
    // Gradient runs from the first colour (top left) to the second (bottom right).
    EXPECT_GT(at(2, 2).red(), at(2, 2).blue() + 20);
    EXPECT_GT(at(1077, 1347).blue(), at(1077, 1347).red() + 20);
    // Feature image: 820 x 410 from (130, 354), corners clipped round.
    EXPECT_EQ(at(540, 560), QColor(Qt::green));
    // The left edge is at 130, so x = 135 is inside and 125 outside. The point (131, 355) is
    // within the rectangle but in the corner that the rounding cuts away.
    EXPECT_EQ(at(135, 560), QColor(Qt::green));
    EXPECT_NE(at(131, 355), QColor(Qt::green));
    EXPECT_NE(at(125, 560), QColor(Qt::green));
    // Logo fills its square in the badge.
    EXPECT_EQ(at(430, 111), QColor(Qt::yellow));
    EXPECT_NE(at(400, 111), QColor(Qt::yellow));
    // The result line is white text around y = 830.
    int whiteInResult = 0;
    // Glyph shapes and smoothed edges depend on the font, so the scan counts near-white pixels
    // along the row instead of expecting text at fixed points.
    for (int x = 300; x < 780; ++x) {
        whiteInResult += at(x, 830).lightness() > 240 ? 1 : 0;
    }
    EXPECT_GT(whiteInResult, 20);
    // Without a logo the badge square shows the badge fill.
    input.logo = QImage();
    EXPECT_NE(QColor(ShareCardPainter::render(input).pixel(430, 111)), QColor(Qt::yellow));
}

// Answers the share sheet channel for a test.
class FakeShareSheet {
public:
    // The handler captures this and is registered with the shared Messenger, so the object must
    // stay at its address until its destructor removes the handler.
    FakeShareSheet() {
        engine::Messenger::instance().setMethodHandler(
            kChannel, [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
                calls.push_back(call);
                const QCborMap args = call.arguments.toMap();
                if (call.method == QStringLiteral("shareFiles")) {
                    const QString path = args[QStringLiteral("files")]
                                             .toArray()[0]
                                             .toMap()[QStringLiteral("path")]
                                             .toString();
                    // The file has to be read here, before the reply: the service deletes it once
                    // the answer arrives. A file that cannot be opened leaves empty bytes, which
                    // then fail to decode as a PNG.
                    QFile file(path);
                    fileBytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                    folderPermissions = QFileInfo(QFileInfo(path).absolutePath()).permissions();
                    sharedPath = path;
                }
                // File and text shares have separate answers, so a test can fail the first and let
                // the second succeed. The word "error" becomes an error reply; other words are
                // sent back as successful results.
                const QString answer =
                    call.method == QStringLiteral("shareFiles") ? fileAnswer : textAnswer;
                if (answer == QStringLiteral("error")) {
                    reply(engine::MethodReply::error(QStringLiteral("failed"),
                                                     QStringLiteral("no sheet")));
                } else {
                    reply(engine::MethodReply::success(answer));
                }
            });
    }
    ~FakeShareSheet() { engine::Messenger::instance().setMethodHandler(kChannel, {}); }

    static inline const QString kChannel = QString::fromLatin1(engine::channels::kShareSheet);
    std::vector<engine::MethodCall> calls;
    QString fileAnswer = QStringLiteral("success");
    QString textAnswer = QStringLiteral("success");
    QByteArray fileBytes;
    QString sharedPath;
    QFile::Permissions folderPermissions;
};

// The callbacks read and write the fixture's members when they are called, so a test can change
// shown or an answer between two shares. Members are destroyed in reverse order, so the fake
// leaves the channel before the service goes away.
class ShareResultTest : public ::testing::Test {
protected:
    ShareResultTest() {
        context.screenRect = QRectF(0, 0, 1000, 800);
        context.isShown = [this] { return shown; };
        context.showSnackBar = [this](const QString& text, int ms) {
            snackBars << text;
            snackBarMs = ms;
        };
        request.title = QStringLiteral("Coin Flip");
        request.result = QStringLiteral("HEADS");
        request.colors = {QColor(Qt::red), QColor(Qt::blue)};
    }

    ShareCardService service;
    FakeShareSheet sheet;
    ShareContext context;
    ShareRequest request;
    bool shown = true;
    QStringList snackBars;
    int snackBarMs = 0;
};

TEST_F(ShareResultTest, SharesThePngWithSubjectTextAndAnchor) {
    context.viewRect = QRectF(10, 20, 30, 40);
    EXPECT_TRUE(runTask(service.shareResult(context, request)));
    ASSERT_EQ(sheet.calls.size(), 1u);
    const QCborMap args = sheet.calls[0].arguments.toMap();
    EXPECT_EQ(sheet.calls[0].method, QStringLiteral("shareFiles"));
    const QCborMap file = args[QStringLiteral("files")].toArray()[0].toMap();
    EXPECT_EQ(file[QStringLiteral("name")].toString(), QStringLiteral("velmora-coin_flip.png"));
    EXPECT_EQ(file[QStringLiteral("mimeType")].toString(), QStringLiteral("image/png"));
    EXPECT_EQ(args[QStringLiteral("subject")].toString(), QStringLiteral("Coin Flip · Velmora"));
    // Only the start is compared, because what follows is the maker URL from the build settings.
    EXPECT_TRUE(args[QStringLiteral("text")].toString().startsWith(
        QStringLiteral("Coin Flip: HEADS\n\nMade with Velmora · ")));
    EXPECT_EQ(args[QStringLiteral("anchor")].toMap()[QStringLiteral("width")].toDouble(), 30);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(sheet.fileBytes, "PNG"));
    EXPECT_EQ(decoded.size(), QSize(1080, 1350));
    // A card of gradients packs to well under a megabyte (it was 5.6 MB).
    EXPECT_LT(sheet.fileBytes.size(), 1024 * 1024);
    // The folder of the shared file must give no read access to the group or to others, and no
    // write access to others. The permissions were taken while the share was in progress.
    EXPECT_EQ(sheet.folderPermissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              0);
    EXPECT_FALSE(QFile::exists(sheet.sharedPath)); // gone once the sheet answered
}

TEST_F(ShareResultTest, AnchorFallsBackToTheScreenCentre) {
    // A zero width makes the view rectangle unusable as an anchor. The 1000 x 800 screen has its
    // centre at (500, 400), and a 1 x 1 rectangle around it starts at (499.5, 399.5).
    context.viewRect = QRectF(10, 20, 0, 40);
    EXPECT_EQ(context.anchor(), QRectF(499.5, 399.5, 1, 1));
}

// A dismissal is a successful reply with a negative outcome: the share returns false, but neither
// the text share nor the snack bar follows, as they would after an error.
TEST_F(ShareResultTest, DismissedIsFalseWithoutFallback) {
    sheet.fileAnswer = QStringLiteral("dismissed");
    EXPECT_FALSE(runTask(service.shareResult(context, request)));
    EXPECT_EQ(sheet.calls.size(), 1u);
    EXPECT_TRUE(snackBars.isEmpty());
    sheet.fileAnswer = QStringLiteral("unavailable"); // the platform cannot tell: counts as shared
    EXPECT_TRUE(runTask(service.shareResult(context, request)));
}

TEST_F(ShareResultTest, FailedFileShareFallsBackToText) {
    sheet.fileAnswer = QStringLiteral("error");
    request.fallbackText = QStringLiteral("  my text \n");
    EXPECT_TRUE(runTask(service.shareResult(context, request)));
    ASSERT_EQ(sheet.calls.size(), 2u);
    EXPECT_EQ(sheet.calls[1].method, QStringLiteral("shareText"));
    EXPECT_EQ(sheet.calls[1].arguments.toMap()[QStringLiteral("text")].toString(),
              QStringLiteral("my text"));
    // The file share still fails here, so the text share's answer decides the outcome.
    sheet.textAnswer = QStringLiteral("dismissed");
    EXPECT_FALSE(runTask(service.shareResult(context, request)));
}

TEST_F(ShareResultTest, FailingCaptureFallsBackToText) {
    request.captureWidget = []() -> QCoro::Task<QImage> {
        // The co_return below makes this lambda a coroutine, so the exception is stored in the
        // task and surfaces where the task is awaited, not at the call. The service must catch it
        // there and go straight to text, with no file call.
        throw std::runtime_error("no scene");
        co_return QImage();
    };
    EXPECT_TRUE(runTask(service.shareResult(context, request)));
    ASSERT_EQ(sheet.calls.size(), 1u);
    EXPECT_EQ(sheet.calls[0].method, QStringLiteral("shareText"));
}

TEST_F(ShareResultTest, BothFailingShowsTheSnackBarOnlyWhileShown) {
    sheet.fileAnswer = QStringLiteral("error");
    sheet.textAnswer = QStringLiteral("error");
    EXPECT_FALSE(runTask(service.shareResult(context, request)));
    EXPECT_EQ(snackBars, QStringList{ShareCardService::kUnavailableMessage});
    EXPECT_EQ(snackBarMs, 4000);
    shown = false;
    // The outcome is still false, but a context that is no longer shown gets no second message, so
    // the count stays at 1.
    EXPECT_FALSE(runTask(service.shareResult(context, request)));
    EXPECT_EQ(snackBars.size(), 1);
}

TEST_F(ShareResultTest, CaptureIsUsedOnlyWithoutAFeatureImage) {
    int captures = 0;
    request.captureWidget = [&captures]() -> QCoro::Task<QImage> {
        ++captures;
        QImage scene(100, 100, QImage::Format_ARGB32);
        scene.fill(QColor(Qt::green));
        co_return scene;
    };
    EXPECT_TRUE(runTask(service.shareResult(context, request)));
    EXPECT_EQ(captures, 1);
    QImage card;
    ASSERT_TRUE(card.loadFromData(sheet.fileBytes, "PNG"));
    // Without eyebrow and stats the square image takes the full 470 from y = 314, so its middle is
    // at y = 549.
    EXPECT_EQ(QColor(card.pixel(540, 314 + 235)), QColor(Qt::green)); // 470 x 470 from y 314

    QImage given(100, 100, QImage::Format_ARGB32);
    given.fill(QColor(Qt::cyan));
    request.featureImage = given;
    EXPECT_TRUE(runTask(service.shareResult(context, request)));
    // The count must not move: the given image wins before the capture is even started, and the
    // cyan pixel shows that it was drawn.
    EXPECT_EQ(captures, 1);
    ASSERT_TRUE(card.loadFromData(sheet.fileBytes, "PNG"));
    EXPECT_EQ(QColor(card.pixel(540, 314 + 235)), QColor(Qt::cyan));
}

} // namespace
} // namespace velmora

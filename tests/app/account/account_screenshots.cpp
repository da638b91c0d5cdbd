/*
 * Drives the real QML app with a fake account controller and saves one PNG of the account page for
 * each prepared state. Each block in main builds its own fake, sets its flags and hands it to
 * shoot, which installs it, opens the page, runs an optional extra step and grabs the window. The
 * controller is reached through one static instance, so the shots must run one after another and
 * each fake must outlive its shoot call.
 */
#include "fake_account_screen_controller.h"
#include "screen_harness.h"

#include "app/account/account_screen_state.h"
#include "app/services/cosmetic_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickStyle>

#include <iostream>

// Qt's type registrar generates this function for the Velmora.App module, so it is declared by
// hand here.
void qml_register_types_Velmora_App();

using velmora::testing::FakeAccountScreenController;
using velmora::testing::ScreenHarness;

namespace {

// Opens the account page from home with the given account state and saves it.
bool shoot(FakeAccountScreenController& controller, const QDir& folder, const QString& name,
           const std::function<void(ScreenHarness&)>& before = {}) {
    // Installed before the harness loads the app, so the page finds the fake from the start.
    velmora::AccountScreenController::setInstance(&controller);
    ScreenHarness harness;
    harness.loadApp(800, 800);
    harness.click(harness.visibleItem(QStringLiteral("home_account_action")));
    harness.waitUntil([&] { return harness.visibleItem(QStringLiteral("accountScreen")) != nullptr; });
    harness.settle(600);
    if (before) {
        before(harness);
    }
    // Settles a second time so that whatever the extra step opened has come to rest before the
    // grab.
    harness.settle(600);
    const QImage image = harness.window()->grabWindow();
    // Cleared before the save is checked, so neither return path leaves the instance pointing at a
    // fake the caller is about to destroy.
    velmora::AccountScreenController::setInstance(nullptr);
    const QString path = folder.filePath(name);
    // QImage::save does not create folders, so a missing output folder ends up here.
    if (image.isNull() || !image.save(path)) {
        std::cerr << "could not write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "\n";
    return true;
}

} // namespace

// Renders the account page in each of its states: account_screenshots <output folder>.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: account_screenshots <output folder>\n";
        return 2;
    }
    qml_register_types_Velmora_App();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    {
        FakeAccountScreenController guest;
        // The &= does not short-circuit: after a failed shot the later ones are still taken, and
        // ok stays false.
        ok &= shoot(guest, folder, QStringLiteral("account_guest.png"));
    }
    {
        FakeAccountScreenController signingIn;
        // The sign-in started by this click waits at its gate, which holds the page in the
        // signing-in state for the grab.
        ok &= shoot(signingIn, folder, QStringLiteral("account_signing_in.png"), [](ScreenHarness& h) {
            h.click(h.visibleItem(QStringLiteral("account_sign_in")));
        });
        // Opens the gates while the fake still exists, so no sign-in is left waiting when the
        // block ends.
        for (const auto& pending : signingIn.signIns) {
            pending->gate->complete();
        }
    }
    {
        FakeAccountScreenController signedIn;
        signedIn.stored = signedIn.live = true;
        signedIn.displayName = QStringLiteral("Mira Okonkwo");
        ok &= shoot(signedIn, folder, QStringLiteral("account_signed_in.png"));
    }
    {
        FakeAccountScreenController ended;
        // Stored without live is the ended session; the signed-in shot above sets both.
        ended.stored = true;
        ok &= shoot(ended, folder, QStringLiteral("account_sign_in_again.png"));
    }
    {
        FakeAccountScreenController offline;
        offline.stored = true;
        offline.signInAvailable = false;
        ok &= shoot(offline, folder, QStringLiteral("account_offline.png"));
    }
    {
        FakeAccountScreenController unavailable;
        unavailable.signInAvailable = false;
        ok &= shoot(unavailable, folder, QStringLiteral("account_unavailable.png"));
    }
    // The deletion sheet: its explanation, the finishing step after a missing
    // confirmation, and the other-account notice.
    const auto openSheet = [](ScreenHarness& h) {
        // Used as the whole extra step for some shots and as the first part of a longer one for
        // others.
        h.click(h.visibleItem(QStringLiteral("account_delete_entry")));
        h.waitUntil([&] { return h.visibleItem(QStringLiteral("accountDeletionSheetBody")) != nullptr; });
        h.settle(400);
    };
    {
        FakeAccountScreenController explain;
        explain.stored = explain.live = true;
        explain.displayName = QStringLiteral("Mira Okonkwo");
        ok &= shoot(explain, folder, QStringLiteral("account_delete_explain.png"), openSheet);
    }
    {
        FakeAccountScreenController notConfirmed;
        notConfirmed.stored = notConfirmed.live = notConfirmed.pendingDeletion = true;
        notConfirmed.completeResult = velmora::AppPlatformAccountChangeResult::notConfirmed;
        ok &= shoot(notConfirmed, folder, QStringLiteral("account_delete_not_confirmed.png"),
                    [&](ScreenHarness& h) {
                        openSheet(h);
                        h.click(h.visibleItem(QStringLiteral("account_delete_finish")));
                        // The finish click only starts the deletion, so the grab has to wait for
                        // the item that completeResult brings up.
                        h.waitUntil([&] { return h.visibleItem(QStringLiteral("account_delete_player_only")); });
                    });
    }
    {
        FakeAccountScreenController kept;
        kept.stored = kept.live = kept.pendingDeletion = true;
        kept.completeResult = velmora::AppPlatformAccountChangeResult::otherAccount;
        ok &= shoot(kept, folder, QStringLiteral("account_delete_other_account.png"), [&](ScreenHarness& h) {
            openSheet(h);
            h.click(h.visibleItem(QStringLiteral("account_delete_finish")));
            h.waitUntil([&] { return h.visibleItem(QStringLiteral("account_delete_other_account")); });
        });
    }
    {
        FakeAccountScreenController ended;
        ended.stored = true;
        ok &= shoot(ended, folder, QStringLiteral("account_delete_sign_in_ended.png"), openSheet);
    }
    return ok ? 0 : 1;
}

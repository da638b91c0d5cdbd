/*
 * Builds a modal dialog that previews an image and a text and offers to save the one or copy the
 * other. The constructor stores the inputs, lays out the widgets and wires the buttons. The
 * outcome starts as Dismissed and changes to Shared just before a completed save or copy accepts
 * the dialog, so a listener on finished can read it. Saving asks a replaceable picker for the
 * path, and a cancelled picker or failed copy leaves the dialog open.
 */
#include "shell/plugins/share_sheet_dialog.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace velmora::shell {

ShareSheetDialog::ShareSheetDialog(const QString& subject, const QString& text,
                                   const QString& imagePath, const QString& suggestedName,
                                   QWidget* parent)
    : QDialog(parent), _text(text), _imagePath(imagePath), _suggestedName(suggestedName) {
    setObjectName(QStringLiteral("shareSheetDialog"));
    // The subject goes with what is shared; the window says what it is for.
    Q_UNUSED(subject);
    setWindowTitle(QStringLiteral("Share"));
    setModal(true);
    setPalette(darkPalette());
    setAutoFillBackground(true);
    // The default picker is installed here, so a replacement has to be set after construction and
    // before the save button is clicked.
    _pickSaveLocation = [this](const QString& suggestedPath) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Image"), suggestedPath,
                                            QStringLiteral("PNG image (*.png)"));
    };

    auto* layout = new QVBoxLayout(this);
    if (!imagePath.isEmpty()) {
        auto* preview = new QLabel(this);
        preview->setObjectName(QStringLiteral("shareSheetPreview"));
        const QPixmap pixmap(imagePath);
        // The image is fitted inside 288 by 360 with its proportions kept: 1000 by 2000 is scaled
        // by 0.18 to 180 by 360. Smaller images are enlarged by the same rule.
        preview->setPixmap(
            pixmap.scaled(QSize(288, 360), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        preview->setAlignment(Qt::AlignCenter);
        layout->addWidget(preview);
    }
    auto* textLabel = new QLabel(this);
    textLabel->setObjectName(QStringLiteral("shareSheetText"));
    // Without this, QLabel would guess the format and could render markup in the shared text
    // instead of showing it literally.
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(textLabel);

    auto* buttons = new QHBoxLayout();
    auto* save = new QPushButton(QStringLiteral("Save Image…"), this);
    save->setObjectName(QStringLiteral("shareSheetSave"));
    // Without an image path there is nothing to copy, so the button stays visible but disabled.
    save->setEnabled(!imagePath.isEmpty());
    auto* copy = new QPushButton(QStringLiteral("Copy Text"), this);
    copy->setObjectName(QStringLiteral("shareSheetCopy"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("shareSheetCancel"));
    buttons->addWidget(save);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &ShareSheetDialog::saveImage);
    connect(copy, &QPushButton::clicked, this, &ShareSheetDialog::copyText);
    // Rejecting leaves the outcome at its initial Dismissed, so cancelling needs no code of its
    // own.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QPalette ShareSheetDialog::darkPalette() {
    QPalette palette;
    const QColor window(0x1E, 0x1A, 0x1E);
    const QColor base(0x14, 0x11, 0x14);
    const QColor button(0x2E, 0x28, 0x2E);
    const QColor text(Qt::white);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xFF, 0xFF, 0xFF, 0x80));
    palette.setColor(QPalette::Highlight, QColor(0xE0, 0x80, 0x50));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // The calls above set a role for all colour groups, so these Disabled entries must come after
    // them or be overwritten. Alpha 0x60 is 96 of 255, about 38 percent white.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xFF, 0xFF, 0xFF, 0x60));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF, 0x60));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xFF, 0xFF, 0xFF, 0x60));
    return palette;
}

// Qt can name a pictures folder that does not exist on disk, hence the separate check before it is
// used.
QString ShareSheetDialog::saveFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

void ShareSheetDialog::saveImage() {
    const QString folder = saveFolder();
    // The picker gets a full path, folder plus suggested name, and returns an empty string when
    // the user cancels.
    const QString target = _pickSaveLocation(QDir(folder).filePath(_suggestedName));
    if (target.isEmpty()) {
        return; // back to the sheet
    }
    // QFile::copy refuses to overwrite, so an existing target has to be removed first.
    QFile::remove(target); // the file dialog already asked about replacing it
    if (!QFile::copy(_imagePath, target)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The image could not be saved."));
        return;
    }
    // Set before accept, because accept emits finished and listeners read the outcome there.
    _outcome = Outcome::Shared;
    accept();
}

void ShareSheetDialog::copyText() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(_text);
    }
    _outcome = Outcome::Shared;
    accept();
}

} // namespace velmora::shell

#include "shell/plugins/share_sheet_dialog.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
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
    setWindowTitle(subject.isEmpty() ? QStringLiteral("Share") : subject);
    setModal(true);
    _pickSaveLocation = [this](const QString& suggestedPath) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Image"), suggestedPath,
                                            QStringLiteral("PNG image (*.png)"));
    };

    auto* layout = new QVBoxLayout(this);
    if (!imagePath.isEmpty()) {
        auto* preview = new QLabel(this);
        preview->setObjectName(QStringLiteral("shareSheetPreview"));
        const QPixmap pixmap(imagePath);
        preview->setPixmap(
            pixmap.scaled(QSize(288, 360), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        preview->setAlignment(Qt::AlignCenter);
        layout->addWidget(preview);
    }
    auto* textLabel = new QLabel(this);
    textLabel->setObjectName(QStringLiteral("shareSheetText"));
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(textLabel);

    auto* buttons = new QHBoxLayout();
    auto* save = new QPushButton(QStringLiteral("Save Image…"), this);
    save->setObjectName(QStringLiteral("shareSheetSave"));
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
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ShareSheetDialog::saveImage() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString target = _pickSaveLocation(QDir(folder).filePath(_suggestedName));
    if (target.isEmpty()) {
        return; // back to the sheet
    }
    QFile::remove(target); // the file dialog already asked about replacing it
    if (!QFile::copy(_imagePath, target)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The image could not be saved."));
        return;
    }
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

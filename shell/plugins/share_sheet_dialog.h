#pragma once

#include <QDialog>
#include <QImage>
#include <QPalette>

#include <functional>

class QLabel;
class QPushButton;

namespace velmora::shell {

// The desktop's share sheet: a preview of the card (when there is one), the
// share text, and "Save Image…", "Copy Text" and "Cancel". Closing it any
// other way counts as Cancel.
class ShareSheetDialog : public QDialog {
    Q_OBJECT

public:
    enum class Outcome { Shared, Dismissed };

    ShareSheetDialog(const QString& subject, const QString& text, const QString& imagePath,
                     const QString& suggestedName, QWidget* parent = nullptr);

    Outcome outcome() const { return _outcome; }
    // The app's dark look, which the file dialog it opens takes on too.
    static QPalette darkPalette();
    // Pictures when the user has that folder, else home.
    static QString saveFolder();
    // Where "Save Image…" asks for the file; replaceable for tests.
    void setSaveLocationPicker(std::function<QString(const QString& suggestedPath)> picker) {
        _pickSaveLocation = std::move(picker);
    }

private:
    void saveImage();
    void copyText();

    QString _text;
    QString _imagePath;
    QString _suggestedName;
    Outcome _outcome = Outcome::Dismissed;
    std::function<QString(const QString&)> _pickSaveLocation;
};

} // namespace velmora::shell

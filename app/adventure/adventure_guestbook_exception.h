#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// A memory that cannot be added; the message is fixed text for a snack bar.
class AdventureGuestbookException : public std::runtime_error {
public:
    static inline const QString kNoDestination = QStringLiteral("Choose a destination first");
    static inline const QString kNoNote = QStringLiteral("Write a memory first");

    explicit AdventureGuestbookException(QString message)
        : std::runtime_error(message.toStdString()), _message(std::move(message)) {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

} // namespace velmora

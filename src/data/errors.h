#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace tallyvex {

/// The language the program's own messages are written in: the UI language, which the session
/// passes on whenever it changes. German unless set.
void setMessageLanguage(const QString& language);
bool messagesInEnglish();
/// The text of the message language.
inline QString inMessageLanguage(const QString& german, const QString& english) {
    return messagesInEnglish() ? english : german;
}

/// Base of every error the program raises on purpose. The kind is what the office sees in
/// front of " ==> " in the message box and the error log.
///
/// An error about the value of one field keeps the field apart from its message, so that a
/// window names the field by the label the office sees ("Anzahl Runden") instead of its
/// stored name ("ROUNDS").
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    /// messageTemplate holds "{field}" where the field is named.
    Error(const QString& messageTemplate, const QString& field)
        : std::runtime_error(QString(messageTemplate).replace(fieldMark(), field).toStdString()),
          message_(QString(messageTemplate).replace(fieldMark(), field)),
          template_(messageTemplate), field_(field) {}
    virtual QString kind() const = 0;
    const QString& message() const { return message_; }
    /// The field the error is about; empty when it is about none.
    const QString& field() const { return field_; }
    /// The message naming the field by a caption of the window (the message as it is when the
    /// error is about no field or the caption is empty).
    QString messageNaming(const QString& caption) const {
        if (field_.isEmpty() || caption.isEmpty())
            return message_;
        return QString(template_).replace(fieldMark(), caption);
    }
    static QString fieldMark() { return QStringLiteral("{field}"); }

private:
    QString message_;
    QString template_;
    QString field_;
};

/// The database could not do what was asked: locked, unreadable, not a database, full disk.
class StorageError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("StorageError"); }
};

/// The database file is held by another program: the window program or another copy working
/// on the same data folder. Nothing was read or changed; trying again later may succeed.
class DatabaseInUseError : public StorageError {
public:
    using StorageError::StorageError;
};

/// A text that should be a number, date or time is not one.
class ConversionError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ConversionError"); }
};

/// A value lies outside the range a field allows.
class RangeError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("RangeError"); }
};

/// A file of the data folder could not be read or written.
class FileError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("FileError"); }
};

/// What the office sees of an error, in the message box and the error log: the kind, " ==> "
/// and the message. Our own errors by their kind, others by their C++ type.
QString errorText(const std::exception& error);
/// The same, naming the field of an error about a field by the caption the window shows.
QString errorText(const std::exception& error, const QString& fieldCaption);

} // namespace tallyvex

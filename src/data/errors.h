#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace tallyvex {

/// Base of every error the program raises on purpose. The kind is what the office sees in
/// front of " ==> " in the message box and the error log.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    virtual QString kind() const = 0;
    const QString& message() const { return message_; }

private:
    QString message_;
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

} // namespace tallyvex

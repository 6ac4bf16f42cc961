#pragma once

#include "errors.h"

#include <QByteArray>
#include <QString>

namespace tallyvex {

/// Why a file could not be written, in words the office can act on: "the disk is full", "no
/// permission to write", ... (in the message language).
QString fileErrorCause(int errnoValue);

/// The FileError of a file that was not written: its path and the cause.
FileError notWritten(const QString& path, const QString& cause);

/// The name a file is written under before it is complete: beside its target, so that giving
/// it its name is one step on the same disk. A file of that name left by an earlier run that
/// was ended halfway is overwritten.
QString partPath(const QString& path);

/// Writes bytes into the file part and flushes them to the disk; a write that fails (a full
/// disk) removes it again and raises FileError naming target and cause.
void writePart(const QString& part, const QByteArray& bytes, const QString& target);

/// Flushes a file that another library wrote to the disk, so a full disk shows now and not
/// after the file has its name. Raises FileError naming target and cause.
void syncPart(const QString& part, const QString& target);

/// Gives the complete file part the name path in one step, replacing a file of that name:
/// there is no moment without either the old file or the new one. Raises FileError (and
/// removes part) when it cannot.
void replaceWithPart(const QString& part, const QString& path);

/// Writes bytes as the file path whole or not at all: written beside it, flushed, then given
/// its name. On any failure the old file stays as it was and no part is left behind.
void writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace tallyvex

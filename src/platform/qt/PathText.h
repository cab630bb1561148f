#pragma once
// File paths at the Qt boundary: bytes in the file system's encoding, not document text.
#include <QFile>
#include <QString>
#include <string>

inline QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
inline std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

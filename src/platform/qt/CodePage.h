#pragma once
// The one conversion pair between the core's 8-bit Windows-1252 strings and QString.
#include <QString>
#include <string>

QString ToQString(const std::string& text);
// Characters outside Windows-1252 become '?'.
std::string FromQString(const QString& text);

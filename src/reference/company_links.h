#pragma once

#include <QString>

// What a double-click on the company window's web-site and e-mail boxes opens.
namespace CompanyLinks {

// The web site to open for the box's text: empty for blank text; the trimmed text unchanged when
// it already contains "http:" or "https:" (any letter case); otherwise "http://" before it.
QString webAddress(const QString& text);

// The e-mail test, on the text as given:
// 1. only the letters A-Z and a-z, digits, "-", ".", "_" and "@";
// 2. an "@" and no "..";
// 3. split at the first "@": something before it, more than 3 characters after it;
// 4. a "." after it, followed by at least three characters (its position, counted from 1, less
//    than the length of that part minus 2).
bool isEmailAddress(const QString& text);

// "mailto:" + the trimmed text + "?subject" when the trimmed text passes the e-mail test,
// otherwise empty (nothing is opened).
QString mailtoLink(const QString& text);

} // namespace CompanyLinks

/*
 * Turns JSON literals written in tests into Qt values and Delta objects, and writes values back as
 * compact JSON so that comparisons and failure messages show readable text.
 */
#pragma once

#include "core/rich_text/delta.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>
#include <ostream>

// Tests write deltas and stored values as JSON text: the shape the service stores is the easiest to read.
inline QJsonValue jsonValue(const char* json)
{
    // QJsonDocument expects an array or object at the top level, so the brackets let a bare 7 or
    // null parse too; first() unwraps it again.
    const QByteArray wrapped = "[" + QByteArray(json) + "]";
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.array().first();
}

inline QJsonArray jsonOps(const char* json) { return jsonValue(json).toArray(); }

inline oravela::Delta deltaOf(const char* json) { return oravela::Delta::fromJson(jsonOps(json)); }

inline QString compactJson(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A scalar cannot be a document by itself, so it is written inside an array and the two brackets
// are cut off: [7] becomes 7.
inline QString compactJson(const QJsonValue& value) { return compactJson(QJsonArray { value }).chopped(1).mid(1); }

namespace oravela {

inline void PrintTo(const Delta& delta, std::ostream* out) { *out << compactJson(delta.toJson()).toStdString(); }

} // namespace oravela

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in the
// namespace of QString.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

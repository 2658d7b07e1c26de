#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// How a question of a marketing form is answered; the card picks its inputs by it, the public page its
// control, the builder's check what it asks for.
enum class MarketingFieldFamily { textLike, choice, scale, yesNo, section };

struct MarketingFieldType
{
    QString key;
    // What the builder calls it.
    QString label;
    MarketingFieldFamily family;
};

// The fourteen types in the order the builder offers them.
const QList<MarketingFieldType>& marketingFieldTypes();
// The family of a type key; an unknown key is text-like (a one-line answer).
MarketingFieldFamily marketingFieldFamily(const QString& type);
bool isMarketingTextLike(const QString& type);
bool isMarketingChoice(const QString& type);

// A scale is drawn one chip per whole number: at most this many steps between its ends.
inline constexpr int marketingScaleMaxSpan = 20;

// One question as every reader sees it. Absent keys read the same everywhere: the type is "text", the
// question optional, the scale 1 to 10.
struct MarketingQuestion
{
    QString type = QStringLiteral("text");
    QString label;
    bool required = false;
    QString placeholder;
    QString description;
    QStringList options;
    int min = 1;
    int max = 10;

    bool isSection() const { return type == u"section"; }
    // The label with " *" for a required question (never for a section).
    QString shownLabel() const;
    // The chips of a scale from its minimum to its maximum; none when the ends are reversed or too far
    // apart to draw.
    QList<int> scaleValues() const;
};

MarketingQuestion readMarketingQuestion(const QJsonObject& question);

// A value shown as text (an option, an answer): a text as it is, nothing for null, any other value its text
// form.
QString marketingValueText(const QJsonValue& value);

} // namespace oravela

#pragma once

#include "core/theme/badge_tone.h"
#include "core/widgets/data/record_action.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oravela {

struct RecordCardPill
{
    QString label;
    QColor color;
    // A name of the icon registry drawn before the label; none when empty.
    QString icon = {};
};

// A small badge drawn after a card's title, in one of the badge tones.
struct RecordCardBadge
{
    QString label;
    BadgeTone tone = BadgeTone::neutral;
    // A name of the icon registry drawn before the label; none when empty.
    QString icon = {};
};

// A short text on a line of its own under the subtitle, which may answer a click like an icon button (a value
// edited from the card: "Custo R$ 2,19").
struct RecordCardLink
{
    QString key;
    QString text;
    bool clickable = false;
    QString tooltip = {};
};

// One line of a card's stacked lines; with `person` it leads with that person's small round avatar.
struct RecordCardLine
{
    QString text;
    bool person = false;
};

// What a card of a DataCardList shows of its record: a circle of a colour with a white icon (a name of the
// icon registry), a title, an optional subtitle, an optional status pill and icon buttons.
struct RecordCardContent
{
    // `shownRow`: the card's position in the list as shown (after filtering), for colours by position.
    std::function<QColor(const QJsonObject&, int shownRow)> circleColor;
    std::function<QString(const QJsonObject&)> icon;
    // A photo drawn in the circle instead of its colour and icon, once loaded (none when empty).
    std::function<QString(const QJsonObject&)> photo;
    // A short text in the circle instead of the icon ("45%"), when it gives one.
    std::function<QString(const QJsonObject&)> circleText;
    // A progress bar under the subtitle (0 to 1), when it gives one.
    std::function<std::optional<double>(const QJsonObject&)> progress;
    // The title in the muted colour (a record that no longer counts, such as an expired plan).
    std::function<bool(const QJsonObject&)> mutedTitle;
    std::function<QString(const QJsonObject&)> title;
    // How many lines the title may wrap onto at words, the last cut with "…"; a title with badges keeps one.
    int titleLines = 1;
    // Badges on the title's line, after it, as many as fit.
    std::function<QList<RecordCardBadge>(const QJsonObject&)> titleBadges;
    std::function<QString(const QJsonObject&)> subtitle;
    // Badges drawn on the subtitle's line in place of its text, as many as fit; the subtitle still gives the
    // line (a card without one has no such line) and its words to whoever reads the card as text.
    std::function<QList<RecordCardBadge>(const QJsonObject&)> subtitleBadges;
    std::function<std::optional<RecordCardPill>(const QJsonObject&)> pill;
    // A short text in the title's font at the right end of the card's head (a price), when it gives one.
    std::function<QString(const QJsonObject&)> trailingText;
    // The trailing text's colour for a record (an amount already received in green); the usual ink when invalid.
    std::function<QColor(const QJsonObject&)> trailingTextColor;
    // The pill and the buttons on a line of their own under the head, the pill at the left and the buttons
    // at the right, so that a narrow card keeps its head for the title and the trailing text. Not with links.
    bool footerLine = false;
    // With the footer line: the pill at the right end of the subtitle's line and the trailing text at the right
    // end of the title's, so the footer line holds the buttons alone.
    bool pillBesideSubtitle = false;
    // Records whose card is tinted as the table tints a selected row (the entry the user came to see).
    std::function<bool(const QJsonObject&)> highlighted;
    // A small muted icon at the right end where the card shows no pill (a chevron for a card that opens
    // a detail); none when empty.
    std::function<QString(const QJsonObject&)> trailingIcon;
    // A line of links under the subtitle; set, every card is taller by that line, links or not.
    std::function<QList<RecordCardLink>(const QJsonObject&)> links;
    // How many lines the links may wrap onto (each card taller by all of them).
    int linkLines = 1;
    QList<RecordAction> actions;
    // The actions behind one "Mais ações" button whose menu lists them by their tooltips.
    bool actionsInMenu = false;
    // The circle in a light tint of its colour with the icon in the colour itself, instead of a white icon
    // on the full colour.
    bool tintedCircle = false;
    // How strong the tint of a tinted circle is.
    float circleTintAlpha = 0.15f;
    // The cards drawn as the rows of one card: no gap, a divider between neighbours, the outer corners rounded.
    bool joinedRows = false;
    // A small dot of the circle's colour in place of the circle and its icon.
    bool dot = false;
    // False: no circle (nor dot) at all, the texts start at the card's edge (a narrow list that needs the room).
    bool circle = true;
    // Icon buttons at the head's start, before the circle or dot (a tick), answered like the other actions.
    QList<RecordAction> leadingActions;
    // Above 0: the trailing text sits in a field's box of this width that answers a click (a value edited in
    // place), whatever the text.
    std::function<int(const QJsonObject&)> trailingFieldWidth;
    // Lines stacked under the title in place of the one-line subtitle (when, where, with whom), each on one line
    // cut with "…"; every card is as tall as `stackedLineCount` of them need, whatever its own record gives.
    std::function<QList<RecordCardLine>(const QJsonObject&)> stackedLines;
    int stackedLineCount = 3;
};

} // namespace oravela

#pragma once

#include "core/theme/badge_tone.h"
#include "core/widgets/data/record_action.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace oravela {

enum class DataCellKind { text, badge, money, date, actions, check };

struct DataBadge
{
    QString label;
    BadgeTone tone = BadgeTone::neutral;

    bool operator==(const DataBadge&) const = default;
};

using RecordReader = std::function<QVariant(const QJsonObject&)>;

// A text cell that grows row by row: `collapsedLines` at first, with a link (`moreLabel`) when the text goes
// on, which opens that row to `expandedLines` (the link then reads `lessLabel`). The table measures such rows'
// heights from their wrapped texts; other tables keep one height for every row.
struct DataExpandableText
{
    int collapsedLines = 2;
    int expandedLines = 12;
    QString moreLabel;
    QString lessLabel;
};

// One column of a data table: where its value comes from (a record key or a reader), how it is shown and
// how it sorts. Money values are integer cents; date values are ISO-8601 texts.
struct DataColumn
{
    QString key;
    RecordReader reader;
    QString title;
    DataCellKind kind = DataCellKind::text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The value the column sorts by, when it is not the shown one (a name sorted by surname).
    RecordReader sortReader;
    std::function<DataBadge(const QJsonObject&)> badge;
    QList<RecordAction> actions;
    // An actions column whose buttons stand one under the other: as wide as the widest, the row as tall as them.
    bool stackedActions = false;
    // A fixed width in pixels; 0 shares the room left with the other columns.
    int width = 0;
    // A sharing column's part of that room, against the other sharing columns' parts.
    int share = 1;
    // When room is short, the least width the column keeps (a fixed one shrinks toward it, its text elided);
    // 0: about its title's width.
    int minWidth = 0;
    // Its texts are never cut (numbers, amounts, days that read wrong in part): its least width is that of the
    // widest text its records show.
    bool keepsWholeText = false;
    // The column that names the row (item, patient, entry): it keeps at least
    // dataTableMetrics::nameColumnMinWidth and stays in view when the table scrolls sideways. Unmarked, the
    // table takes its first text column that shares the room (else its first text column).
    bool namesRows = false;
    // When the table scrolls sideways it stays in view, beside the buttons (the row's status): one such column.
    bool keptInView = false;
    // The cell's tooltip, plain text; none when unset or empty.
    std::function<QString(const QJsonObject&)> tooltip;
    // What the column's title explains when hovered; none when empty.
    QString headerTooltip;
    // A round mark of this colour before the text (a record's own colour); none for an invalid colour.
    std::function<QColor(const QJsonObject&)> dot;
    // A person's round picture before the text, from this photo address (the text's initials when blank or
    // not loaded); none where it answers nothing or the text is empty.
    std::function<std::optional<QString>(const QJsonObject&)> avatar;
    // An icon of the registry drawn in that round picture when the record has no photo (a thing rather than a
    // person), in place of the initials; the picture shows then even without a photo.
    std::function<QString(const QJsonObject&)> avatarIcon;
    // The text's colour for a record (a figure to heed in the error colour); the usual ink when invalid.
    std::function<QColor(const QJsonObject&)> textColor;
    // Records whose cell opens an editor when clicked: a pencil after the content says so.
    std::function<bool(const QJsonObject&)> pencil;
    // Records whose cell opens a menu of values when clicked: a muted drop-down arrow after the content.
    std::function<bool(const QJsonObject&)> dropDown;
    // Badges after the column's badge, each a pill of its own.
    std::function<QList<DataBadge>(const QJsonObject&)> moreBadges;
    // A text cell's most lines: wrapped at words, the last one cut with "…" when the text goes on.
    int lines = 1;
    // A text cell whose rows the user opens to read more; unset, the cell keeps `lines`.
    std::optional<DataExpandableText> expandable;
    // A small muted line under a badge cell's pills (a mark of the record); none when empty.
    std::function<QString(const QJsonObject&)> caption;
    // A check column: whether the row is ticked. The table does not keep the ticks: a click asks to toggle.
    std::function<bool(const QJsonObject&)> checked;
    // A check column: the rows that may be ticked (all when unset); the others show no box, and a click on
    // their cell asks for nothing.
    std::function<bool(const QJsonObject&)> checkable;
    // The state of a box in the title, in place of the title and its sorting: ticked when every row it stands for
    // is, partly when some are (headerCheckState); no box when unset. A click on it asks
    // DataTable::headerCheckToggled.
    std::function<Qt::CheckState()> headerChecked;
    // A money column whose amounts are in semi-bold (the net beside gross and fee).
    bool strongAmounts = false;
    // A text column in semi-bold (the name a row stands for).
    bool strongText = false;
    // Records whose text reads as a link: the accent colour, underlined (what a click opens is the owner's).
    std::function<bool(const QJsonObject&)> link;

    static DataColumn text(QString key, QString title);
    static DataColumn money(QString key, QString title);
    static DataColumn date(QString key, QString title);
    static DataColumn badges(QString title, std::function<DataBadge(const QJsonObject&)> badge);
    static DataColumn actionButtons(QList<RecordAction> actions);
    static DataColumn checkBoxes(std::function<bool(const QJsonObject&)> checked);

    DataColumn& readBy(RecordReader read);
    DataColumn& sortBy(RecordReader read);
    DataColumn& withWidth(int pixels);
    DataColumn& withMinWidth(int pixels);
    DataColumn& withShare(int parts);
    DataColumn& withLines(int most);
    DataColumn& withExpandableText(DataExpandableText text);
    DataColumn& namingRows();
    DataColumn& keepingInView();
    DataColumn& keepingWholeText();
    DataColumn& withStrongAmounts();
    DataColumn& withStrongText();
    DataColumn& withDot(std::function<QColor(const QJsonObject&)> color);
    DataColumn& withAvatar(std::function<std::optional<QString>(const QJsonObject&)> photo);

    bool sortable() const { return kind != DataCellKind::actions && kind != DataCellKind::check; }
    QVariant value(const QJsonObject& record) const;
    // What the cell shows: money as "R$ 1.234,56", dates as dd/MM/yyyy, a badge as its label.
    QString displayText(const QJsonObject& record) const;
    // A value that orders as the user expects: numbers as numbers, dates as QDateTime, texts folded;
    // absent values stay invalid (they sort last).
    QVariant sortValue(const QJsonObject& record) const;
};

// A box standing for `total` rows of which `ticked` are ticked: empty when none (or no row) is, partly when some.
Qt::CheckState headerCheckState(qsizetype ticked, qsizetype total);

} // namespace oravela

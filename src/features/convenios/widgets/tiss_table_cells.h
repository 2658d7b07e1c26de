#pragma once

#include "core/widgets/data/kit_cell_delegate.h"

#include <QHash>
#include <QJsonObject>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace oravela {

// The cells of this module's tables that the kit's table does not draw.

// A value with a muted second line under it: the display text "first\nsecond". A record holding
// `tissStrongKey` true (a total row) draws its first line in semi-bold.
class TissTwoLineDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    static inline const QString tissStrongKey = QStringLiteral("_strong");

    using KitCellDelegate::KitCellDelegate;

    // Every row's first line in semi-bold (a column that names its rows).
    void setStrongFirstLine(bool strong) { m_strongFirstLine = strong; }
    bool strongFirstLine() const { return m_strongFirstLine; }
    // How many lines the second text may wrap onto, the last cut with "…" (one by default).
    void setSecondLines(int lines) { m_secondLines = std::max(1, lines); }
    // How many lines the first text may wrap onto while the row has room for them over the second.
    void setFirstLines(int lines) { m_firstLines = std::max(1, lines); }

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

private:
    bool m_strongFirstLine = false;
    int m_secondLines = 1;
    int m_firstLines = 1;
};

// The issues of an open guide, each wrapped under the last, red for a blocking one.
class TissIssuesDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

    // The same outlined marks as the issues list beside a guide.
    static QString iconName(bool blocking);

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

private:
    static constexpr int issueGap = 2;

    void paintIssue(
        QPainter& painter, const QRect& block, const QFont& small, const QJsonObject& issue, int lines) const;
    // The two icons at the size of a line, drawn once rather than for every row painted.
    QPixmap iconFor(bool blocking, int size) const;

    mutable QHash<QPair<bool, int>, QPixmap> m_icons;
};

// A tick box: the display text "on", "off" or "off-disabled" ("on-disabled"); empty draws nothing.
class TissCheckDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

    static QString stateText(bool ticked, bool enabled);

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
};

} // namespace oravela

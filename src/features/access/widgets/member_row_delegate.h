#pragma once

#include "features/access/models/access_member_rules.h"

#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemView;

namespace oravela {

// Paints one member of the team list (avatar, name with the owner's crown, e-mail and units, the state and
// role badges, and the row's action) instead of building widgets per row, so a large team costs nothing
// until it scrolls into view. Wide rows keep the badges at the end; compact rows put them under the e-mail.
class MemberRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int wideRowHeight = 64;
    static constexpr int compactRowHeight = 88;
    static constexpr int actionSize = 36;

    explicit MemberRowDelegate(QAbstractItemView* view);

    void setViewer(const MemberViewer& viewer) { m_viewer = viewer; }
    const MemberViewer& viewer() const { return m_viewer; }
    void setCompact(bool compact) { m_compact = compact; }
    bool isCompact() const { return m_compact; }
    // Where the row's action (menu or own-profile button) sits in an item drawn in `item`; empty without one.
    QRect actionRect(const QRect& item, const QJsonObject& member) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void rowTapped(const QJsonObject& member);
    // `below`: the global point under the action, where its menu opens.
    void actionClicked(const QJsonObject& member, const QPoint& below);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    // The name's and the lines' fonts for a list font, made once rather than per row.
    struct RowFonts
    {
        QFont base;
        QFont title;
        QFont line;
    };

    const RowFonts& rowFonts(const QFont& base) const;
    QRect crownRect(const QRect& item, const QJsonObject& member, const QFont& font) const;
    int paintWideBadges(QPainter& painter, const QList<MemberBadge>& badges, int right, int centreY) const;
    void paintCompactLine(
        QPainter& painter, const QList<MemberBadge>& badges, const QString& units, const QRect& line) const;
    void paintAction(QPainter& painter, const QRect& rect, MemberTrailing trailing, bool hovered) const;

    QAbstractItemView* m_view;
    MemberViewer m_viewer;
    bool m_compact = false;
    mutable std::optional<RowFonts> m_fonts;
};

} // namespace oravela

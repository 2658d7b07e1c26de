#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

class ClinicClock;
class ItemHoverTracker;

// Paints one entry of the clinical history (a row of a JsonRecordModel holding the entry's record, its
// key under "history_key" and whether the user may move it under "history_movable"): the rail with the
// type's icon, the card with when and by whom, the "editado" link, the title, the type and origin badges
// and up to three attachment dots (then "+k"), with the pencil (under "history_editable") and the "Mais
// ações" button after the title. A click on the link asks for the versions, on a movable origin for its
// menu, on a dot previews that file, on "+k" lists them all, on the pencil for the edit, on "Mais ações"
// for the menu, anywhere else on the card asks for the entry.
class HistoryTimelineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int railWidth = 34;
    static constexpr int gap = 8;
    static constexpr int maxDots = 3;
    // `attachment`: the first dot in partRect, any dot in partAt; `moreAttachments`: the "+k" circle.
    enum class Part {
        none,
        card,
        editsLink,
        origin,
        attachment,
        moreAttachments,
        editButton,
        actionsButton,
        answersButton,
        formsTabButton,
    };

    // The rail's icon and circle, the card's tint (at 35 %) and its stripe, by the entry's type.
    struct Style
    {
        QString icon;
        QColor background;
        QColor foreground;
    };
    static Style styleOf(const QJsonObject& record);

    HistoryTimelineDelegate(const ClinicClock& clock, QAbstractItemView* view);

    // The entry drawn highlighted (a focused entry); empty for none.
    void setHighlightedKey(const QString& key);
    const QString& highlightedKey() const { return m_highlighted; }
    // Whether an answered form offers the way to the record's "Formulários" tab (shown there).
    void setOffersFormsTab(bool offers) { m_formsTab = offers; }

    // The parts of the item drawn in `item` (viewport coordinates) for tests and menus.
    QRect partRect(const QRect& item, const QModelIndex& index, Part part, const QFont& font) const;
    Part partAt(const QRect& item, const QModelIndex& index, QPoint position, const QFont& font) const;

    // "dd/MM/yyyy HH:mm · Criado por …" on the clinic's clock; empty without a readable time.
    static QString infoText(const QJsonObject& record, const ClinicClock& clock);
    static QString editsText(qint64 edits);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void openRequested(const QString& key);
    void versionsRequested(const QString& key);
    // `anchor`: the origin chip, in the view's viewport coordinates.
    void originMenuRequested(const QString& key, const QRect& anchor);
    void editRequested(const QString& key);
    // `anchor`: the "Mais ações" button, in the view's viewport coordinates.
    void actionsMenuRequested(const QString& key, const QRect& anchor);
    // An answered form's "Ver respostas" and "Ir para a aba Formulários".
    void answersRequested(const QString& key);
    void formsTabRequested();

private:
    struct Layout
    {
        QRect circle;
        QRect card;
        QRect info;
        QRect edits;
        QRect title;
        QRect editButton;
        QRect actionsButton;
        QRect answersButton;
        QRect formsTabButton;
        QRect typeBadge;
        QRect automaticBadge;
        QRect origin;
        QList<QRect> dots;
        QRect more;
    };

    Layout layout(const QRect& item, const QJsonObject& record, const QFont& font) const;
    void paintRail(QPainter& painter, const Layout& parts, const QModelIndex& index, const QJsonObject& record) const;
    void paintCard(QPainter& painter, const Layout& parts, const QJsonObject& record, const QString& key) const;
    void paintTexts(QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const;
    void paintBadges(QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font,
        std::optional<QPoint> hover) const;
    void paintTitleButtons(QPainter& painter, const Layout& parts, std::optional<QPoint> hover) const;
    void paintAttachments(QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const;
    // The dot under `position`, or −1.
    int dotAt(const Layout& parts, QPoint position) const;

    const ClinicClock& m_clock;
    QAbstractItemView* m_view;
    ItemHoverTracker* m_hover;
    QString m_highlighted;
    bool m_formsTab = false;
};

} // namespace oravela

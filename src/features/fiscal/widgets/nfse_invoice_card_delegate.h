#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

class ClinicClock;
class ItemHoverTracker;
class NfseInvoiceListModel;

// Paints each invoice of the list as its card: the selection box of a draft, the receipt box (wide lists),
// the title and the amount, patient and day, the status pill and the "Ações" button; tells which part a
// click hit. Below 600 px the pill follows the title and the receipt box goes.
class NfseInvoiceCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Part { none, card, checkbox, menu };
    static constexpr int gap = 12;
    static constexpr int compactBelow = 600;

    NfseInvoiceCardDelegate(const NfseInvoiceListModel* model, const ClinicClock& clock, QAbstractItemView* view);

    // Where `part` of the card of `row` sits inside the item rectangle `item`; empty when it has none.
    QRect partRect(const QRect& item, int row, Part part) const;
    Part partAt(const QRect& item, int row, QPoint position) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void partClicked(int row, oravela::NfseInvoiceCardDelegate::Part part, const QRect& where);

private:
    struct Layout
    {
        QRect card;
        QRect checkbox;
        QRect iconBox;
        QRect text;
        QRect badge;
        QRect menu;
        bool compact = false;
    };

    Layout layout(const QRect& item, int row) const;
    void paintTexts(QPainter& painter, const Layout& parts, int row) const;

    const NfseInvoiceListModel* m_model;
    const ClinicClock& m_clock;
    QAbstractItemView* m_view;
    ItemHoverTracker* m_hover;
};

} // namespace oravela

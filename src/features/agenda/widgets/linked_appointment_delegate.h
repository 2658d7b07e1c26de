#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws an appointment of a package in the linked appointments list: its tick box, its place in the
// package, the patient, the status, the time and service, and an "Abrir" button. A press on the button
// asks to open the appointment; a press anywhere else ticks or unticks it.
class LinkedAppointmentDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void toggleRequested(const QModelIndex& index);
    void openRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};

} // namespace oravela

#pragma once

#include "features/crm/models/crm_patient_leads_state.h"

#include <QFont>
#include <QJsonObject>
#include <QStyledItemDelegate>

#include <optional>
#include <utility>
#include <vector>

class QAbstractItemView;

namespace oravela {

class ClinicClock;
class ItemHoverTracker;

// The buttons of a registration row besides the row itself (which opens the record).
enum class CrmRegistrationPart { none, whatsApp, promote };

// Which buttons the rows offer to the signed-in user.
struct CrmRegistrationRowLook
{
    bool whatsApp = false;
    bool promote = false;
};

// Paints each open registration as a row: the avatar, the name with its "Lead" pill, the contacts and the
// registration day, then the WhatsApp and "Promover" buttons; tells which button a click hit.
class CrmRegistrationRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CrmRegistrationRowDelegate(QAbstractItemView* view, const ClinicClock& clock, QObject* parent = nullptr);

    void setLook(CrmRegistrationRowLook look) { m_look = look; }
    // The lines of the rows the model is about to hold, read once: the list asks every row's height on each
    // layout. A row past them is read when asked.
    void setRowLines(std::vector<CrmRegistrationRowLines> lines) { m_lines = std::move(lines); }
    // Where `part` of the row of `index` lies in the view's viewport; empty when the row has none.
    QRect partRect(const QModelIndex& index, CrmRegistrationPart part) const;
    // Whether the click the view reports next was taken by a button of the row (asked once per click).
    bool takePartClick() { return std::exchange(m_partClick, false); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void partClicked(const QJsonObject& patient, CrmRegistrationPart part);

private:
    struct Parts
    {
        QRect avatar;
        QRect title;
        QRect whatsApp;
        QRect promote;
    };
    Parts parts(const QRect& item, const QFont& font) const;
    CrmRegistrationPart partAt(const QModelIndex& index, QPoint position) const;
    void paintButtons(QPainter& painter, const Parts& at, std::optional<QPoint> hover, const QFont& font) const;
    int lineHeight(const QFont& font) const;
    int smallLineHeight(const QFont& font) const;

    QAbstractItemView* m_view;
    const ClinicClock& m_clock;
    ItemHoverTracker* m_hover;
    CrmRegistrationRowLook m_look;
    bool m_partClick = false;
    mutable std::optional<std::pair<QFont, int>> m_line;
    mutable std::optional<std::pair<QFont, int>> m_smallLine;
    std::vector<CrmRegistrationRowLines> m_lines;
};

} // namespace oravela

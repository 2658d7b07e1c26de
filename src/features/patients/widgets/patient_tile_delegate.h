#pragma once

#include "features/patients/models/patient_tile_texts.h"

#include <QStyledItemDelegate>

namespace oravela {

// Draws one patient of the narrow patients list from a model of patient maps: the round picture, the
// name, the contact line, the insurance with the status, the tag chips, and the trailing buttons. A click
// on a trailing button asks for it; a click elsewhere opens the patient.
class PatientTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    struct Options
    {
        PatientContactRights rights;
        bool mayUpdate = false;
        bool whatsapp = false;
        bool menu = false;
    };

    explicit PatientTileDelegate(const ClinicClock& clock, QObject* parent);

    void setOptions(const Options& options) { m_options = options; }

    // Where a tile's trailing buttons sit; empty when the button is not shown.
    QRect menuRect(const QRect& tile) const;
    QRect whatsappRect(const QRect& tile) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void opened(const QModelIndex& index);
    void menuRequested(const QModelIndex& index, const QRect& button);
    void whatsappRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    int lineCount(const QJsonObject& patient) const;
    int paintChips(QPainter& painter, const QStringList& chips, QPoint at, const QFont& base) const;

    const ClinicClock& m_clock;
    Options m_options;
};

} // namespace oravela

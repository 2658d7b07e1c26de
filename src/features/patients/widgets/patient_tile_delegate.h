#pragma once

#include "features/patients/models/patient_tile_texts.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

namespace oravela {

// Draws one patient of the narrow patients list from a model of patient maps: the round picture, the
// name, the contact line, the insurance with the status, the tag chips, and the trailing buttons. A click
// on a trailing button asks for it; for those who may change the patient, a click on the insurance, the
// status or the tags asks for their editor; a click elsewhere opens the patient.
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

    // A painted part of a tile; `area` in the view's viewport coordinates, empty for the chat button.
    struct Part
    {
        QString name; // "whatsapp" or a field as in fieldRect
        QString label;
        QRect area;
    };

    explicit PatientTileDelegate(const ClinicClock& clock, QObject* parent);

    void setOptions(const Options& options) { m_options = options; }

    // Where a tile's trailing buttons sit; empty when the button is not shown.
    QRect menuRect(const QRect& tile) const;
    QRect whatsappRect(const QRect& tile) const;
    // Where a tile's editable field ("insurance_name", "status", "tags") is drawn; empty when not editable.
    QRect fieldRect(const QRect& tile, const QJsonObject& patient, const QString& field, const QFont& font) const;
    // The tile's painted buttons and editors, in the order they sit, for the menu the keyboard opens.
    QList<Part> keyboardParts(const QRect& tile, const QJsonObject& patient, const QFont& font) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void opened(const QModelIndex& index);
    void menuRequested(const QModelIndex& index, const QRect& button);
    void whatsappRequested(const QModelIndex& index);
    // `field` as in fieldRect; `area` in the view's viewport coordinates.
    void fieldEditRequested(const QModelIndex& index, const QString& field, const QRect& area);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    struct Lines
    {
        int left = 0;
        int width = 0;
        QRect name;
        QRect contact;
        QRect insurance;
        QRect status;
        QRect tags;
    };

    Lines linesOf(const QRect& tile, const QJsonObject& patient, const QFont& font) const;
    int lineCount(const QJsonObject& patient) const;
    int paintChips(QPainter& painter, const QStringList& chips, QPoint at, const QFont& base) const;
    void paintEditableLines(QPainter& painter, const Lines& lines, const QJsonObject& patient, const QFont& font) const;

    const ClinicClock& m_clock;
    Options m_options;
};

} // namespace oravela

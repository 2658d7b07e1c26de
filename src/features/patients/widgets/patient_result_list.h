#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class PatientResultRow;

// What a patient picker lists: a caption, the patient rows with dividers and a closing hint, or one
// line saying why there is nothing. One row is highlighted for the keyboard (the first unless moved).
class PatientResultList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxListHeight = 320;

    explicit PatientResultList(QWidget* parent = nullptr);

    struct Content
    {
        JsonList patients;
        QString caption;
        std::optional<QString> hint;
        // Shown instead of rows when there are none.
        QString message;
    };
    void setContent(const Content& content);

    int rowCount() const { return int(m_rows.size()); }
    const QList<PatientResultRow*>& rows() const { return m_rows; }
    int highlighted() const { return m_highlighted; }
    void moveHighlight(int step);
    // Chooses the highlighted row; false when there is none.
    bool chooseHighlighted();
    QString message() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(const QJsonObject& patient);

private:
    void clear();
    QLabel* addText(const QString& text, int padding);
    void setHighlighted(int index);

    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QList<PatientResultRow*> m_rows;
    QPointer<QLabel> m_message;
    int m_highlighted = -1;
};

} // namespace oravela

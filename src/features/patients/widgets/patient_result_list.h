#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <optional>

class QLabel;
class QListView;

namespace oravela {

class PatientResultModel;

// What a patient picker lists: a caption, the patient rows (one list view over a model, however many) and
// a closing hint, or one line saying why there is nothing. One row is highlighted for the keyboard (the
// first unless moved).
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

    int rowCount() const;
    int highlighted() const;
    void moveHighlight(int step);
    // Chooses the highlighted row; false when there is none.
    bool chooseHighlighted();

    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(const QJsonObject& patient);

private:
    void setHighlighted(int row);
    void choose(int row);
    QLabel* addText(int padding);

    QLabel* m_caption;
    QListView* m_view;
    PatientResultModel* m_model;
    QLabel* m_hint;
    QLabel* m_message;
};

} // namespace oravela

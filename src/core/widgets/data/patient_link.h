#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

namespace oravela {

// The desktop program has no second window for a record: answers false and does nothing.
bool openPatientRecordInNewTab(const QString& patientId, const QString& query = {});

// A patient's name that opens the clinical record when clicked, or from the keyboard with Enter or Space;
// plain text without an id. With a colour the name is underlined in it.
class PatientLink : public QLabel
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<QColor> color;
        // Keeps the current page under the record (back returns to it) instead of replacing it.
        bool push = false;
        bool newWindow = false;
    };

    PatientLink(const QString& text, const std::optional<QString>& patientId, const Options& options,
        QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void openRecord();

    std::optional<QString> m_patientId;
    Options m_options;
};

} // namespace oravela

#pragma once

#include "features/appointment_form/models/availability_check.h"

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The strip above the form's tabs telling how the last availability check of the slot went.
class AvailabilityBanner : public QWidget
{
    Q_OBJECT

public:
    explicit AvailabilityBanner(QWidget* parent = nullptr);

    void showState(const AvailabilityState& state, const QStringList& messages, bool hasRoom);
    // The text shown, for tests and accessibility.
    QString shownText() const { return m_text; }

private:
    void clear();
    void addProgress();
    void addLine(const QString& text, const QColor& color);
    void addIssues(const AvailabilityState& state, const QStringList& messages);

    QVBoxLayout* m_layout;
    QString m_text;
    bool m_expanded = false;
    bool m_expandedSet = false;
    AvailabilityState m_state;
    QStringList m_messages;
};

} // namespace oravela

#pragma once

#include "features/terms_settings/models/term_auto_dispatch_settings.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;

// The automatic sending block of the template editor: the switch, while on the moment, how often and the
// resend (with its days), and always the summary of what will happen. The summary's field refuses the
// sending switched on without a linked activity.
class TermAutoDispatchFields : public QWidget
{
    Q_OBJECT

public:
    TermAutoDispatchFields(
        const TermAutoDispatchSettings& settings, std::function<int()> linkedActivities, QWidget* parent = nullptr);

    const TermAutoDispatchSettings& settings() const { return m_settings; }
    // The linked activities changed: the summary and its error follow.
    void refresh();

    AppSwitch* enabledSwitch() const { return m_enabled; }
    AppSelectField* momentField() const { return m_moment; }
    AppSelectField* dedupeField() const { return m_dedupe; }
    AppSelectField* resendField() const { return m_resend; }
    QLineEdit* daysField() const { return m_days; }
    QLabel* summaryLabel() const { return m_summary; }
    AppFieldFrame* summaryFrame() const { return m_summaryFrame; }

private:
    AppSelectField* addSelect(const QString& label, const QList<TermDispatchOption>& options, const QString& value);
    std::optional<QString> activitiesError() const;

    TermAutoDispatchSettings m_settings;
    std::function<int()> m_linkedActivities;
    AppSwitch* m_enabled = nullptr;
    QWidget* m_choices = nullptr;
    AppSelectField* m_moment = nullptr;
    AppSelectField* m_dedupe = nullptr;
    AppSelectField* m_resend = nullptr;
    QLineEdit* m_days = nullptr;
    AppFieldFrame* m_daysFrame = nullptr;
    QLabel* m_summaryIcon = nullptr;
    QLabel* m_summary = nullptr;
    AppFieldFrame* m_summaryFrame = nullptr;
};

} // namespace oravela

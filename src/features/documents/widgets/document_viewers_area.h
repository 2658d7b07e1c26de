#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace oravela {

class AppMultiChipSelect;
class AppSwitch;
struct DocumentTemplateState;

// Who may see a template: the whole clinic, or the members chosen; with the sentence that sums it up.
class DocumentViewersArea : public QWidget
{
    Q_OBJECT

public:
    DocumentViewersArea(DocumentTemplateState& state, QWidget* parent = nullptr);

    // The members to choose from (the signed-in user left out), or the reason they could not be listed.
    void setMembers(const JsonList& members, std::optional<qint64> self);
    void setMembersFailed();
    // The template's viewers could not be read: only that is said, and nothing is offered.
    void setViewersFailed();
    void setLocked(bool locked);
    void refresh();

    AppSwitch* wholeClinicSwitch() const { return m_switch; }
    AppMultiChipSelect* chooser() const { return m_chooser; }
    QString summary() const;

Q_SIGNALS:
    void changed();

private:
    DocumentTemplateState& m_state;
    bool m_viewersFailed = false;
    bool m_membersFailed = false;
    bool m_locked = false;
    AppSwitch* m_switch = nullptr;
    AppMultiChipSelect* m_chooser = nullptr;
    QLabel* m_failure = nullptr;
    QLabel* m_memberError = nullptr;
    QLabel* m_summary = nullptr;
};

} // namespace oravela

#pragma once

#include <QPointer>
#include <QWidget>

namespace oravela {

class AuthNotifier;

// Shows the guarded page when the user may open its module, else the refusal page; decides again whenever
// the user map changes, so a granted access shows the page without navigating.
class ModuleAccessGate : public QWidget
{
    Q_OBJECT

public:
    ModuleAccessGate(const QString& moduleKey, const QString& label, QWidget* parent = nullptr);
    ~ModuleAccessGate() override;

    // Takes ownership of `child` (once). A child built inside the gate stays where it is: moving a styled page
    // to another parent styles all of it again.
    void setChild(QWidget* child);

    bool isShowingChild() const;

private:
    void render();
    void goBack();

    AuthNotifier& m_auth;
    QString m_moduleKey;
    QString m_label;
    QWidget* m_child = nullptr;
    QPointer<QWidget> m_denied;
};

} // namespace oravela

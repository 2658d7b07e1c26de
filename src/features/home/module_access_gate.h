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
    // Takes ownership of `child`.
    ModuleAccessGate(const QString& moduleKey, const QString& label, QWidget* child, QWidget* parent = nullptr);
    ~ModuleAccessGate() override;

    bool isShowingChild() const;

private:
    void render();
    void goBack();

    AuthNotifier& m_auth;
    QString m_moduleKey;
    QString m_label;
    QWidget* m_child;
    QPointer<QWidget> m_denied;
};

} // namespace oravela

#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace oravela {

class AuthNotifier;

// Shows the guarded page when the user may open its module, else the refusal page; decides again whenever
// the user map changes, so a granted access shows the page without navigating.
class ModuleAccessGate : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    // The guarded page, built inside the gate once the user may open it (never for a refused user, so a refused
    // page sends none of its requests): `buildChild` gets the gate as the page's parent.
    using ChildBuilder = std::function<QWidget*(QWidget* parent)>;

    ModuleAccessGate(
        const QString& moduleKey, const QString& label, const ChildBuilder& buildChild, QWidget* parent = nullptr);
    ~ModuleAccessGate() override;

    bool isShowingChild() const;
    // The guarded page; null while the user has never been allowed to open it.
    QWidget* child() const { return m_child; }

private:
    void render();
    void goBack();

    AuthNotifier& m_auth;
    QString m_moduleKey;
    QString m_label;
    ChildBuilder m_buildChild;
    QWidget* m_child = nullptr;
    QPointer<QWidget> m_denied;
};

} // namespace oravela

#pragma once
// Form classes by name, so that the command table can name the class that a
// command opens and the frame can create it. RegisterAllForms() (one list of
// every form class of the program) fills it at start; a command whose class
// is not registered is shown disabled.

#include <QString>
#include <functional>

class QWidget;

using FormFactory = std::function<QWidget*()>;

void RegisterFormClass(const QString& className, FormFactory factory);
bool IsFormClassRegistered(const QString& className);
// The factory of the class; empty when the class is unknown.
FormFactory FormFactoryOf(const QString& className);
// Creates a form of the class; null when the class is unknown.
QWidget* CreateFormByClass(const QString& className);

// Registers every form class of the program: another factory registered
// under one of their names is replaced, so that after it every name makes
// the program's own form.
void RegisterAllForms();
// Every stored result's rule (what it rests on and how it is worked out
// from the stored rows), once; the application registers them before it
// opens the project database.
void RegisterAllResults();

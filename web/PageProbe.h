#pragma once
// Module.dropletsProbe() for the browser test (see PageProbe.cpp).

/// Puts Module.dropletsProbe on the page.
void InstallPageProbe();

#pragma once

// The host's dialog library.
#include "DGBrowser.hpp"
#include "DGButton.hpp"
#include "DGDialog.hpp"
#include "DGItem.hpp"
#include "DGPanel.hpp"
#include "DGPopUp.hpp"
#include "DGStaticItem.hpp"

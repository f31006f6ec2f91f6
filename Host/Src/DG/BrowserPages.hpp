#pragma once

#include "PageDriver.hpp"

#include <memory>

// The pages of browser controls and the record of what the controls did.
namespace BrowserPages {

std::shared_ptr<HostDriver::Page> MakePage();
void SetFactory(HostDriver::PageFactory factory);

void Record(HostDriver::BrowserEvent event);
std::vector<HostDriver::BrowserEvent> Events();
void SetListener(std::function<void(const HostDriver::BrowserEvent&)> listener);

// Forgets the events and the factory.
void Reset();

} // namespace BrowserPages

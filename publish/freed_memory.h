// Handing memory that publishing freed back to the system.
#pragma once

namespace rurirud::publish {

// Gives the pages the allocator holds free, in every thread's arena, back to
// the system, so that a large document freed by one render thread does not
// stay resident while another thread renders the next one.
void ReturnFreedMemory();

}  // namespace rurirud::publish

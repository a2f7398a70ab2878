"""The wait both AT-SPI scripts share: the tree answers a while after the program acts."""
import time


def await_value(probe, what, fail, seconds, interval, still_alive=None):
    """Polls probe() every `interval` seconds until it gives something true and returns it;
    calls fail(what) after `seconds`, or at once when still_alive() says the program died."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if still_alive is not None and not still_alive():
            fail("the program died: " + what)
        try:
            value = probe()
        except Exception:  # the tree changes under us while a window opens or closes
            value = None
        if value:
            return value
        time.sleep(interval)
    fail(what)

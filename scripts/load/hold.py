# Holds N connections open to 127.0.0.1:PORT for S seconds, dripping one byte of a request
# into each every second (half of them) or sending nothing (the other half).
import socket, sys, time
port, count, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
request = b"GET /cgi/version.pl?version&prg=Vorlatch HTTP/1.1\r\nHost: x\r\n"
held = []
for i in range(count):
    try:
        held.append(socket.create_connection(("127.0.0.1", port)))
    except OSError:
        break
print("holding %d connections" % len(held), flush=True)
end = time.time() + seconds
step = 0
while time.time() < end:
    for s in held[::2]:
        try:
            s.send(request[step % len(request):step % len(request) + 1])
        except OSError:
            pass
    step += 1
    time.sleep(1)
